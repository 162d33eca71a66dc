/*
 * Keeps the player card in step with the avatar popup: it redraws on enable and whenever the popup
 * closes, and reads the shown picture from the popup itself. The popup is looked up through the
 * menu at each use instead of being stored, so a menu that appears later is still found.
 */
#include "game/ui/UserInfoUI.h"

#include "engine/ui/Button.h"
#include "game/frame/GameLocalize.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PopupAvatar.h"

HELLAS_REGISTER_COMPONENT(UserInfoUI, engine::Component)

PopupAvatar* UserInfoUI::Popup() {
    MenuUIController* menu = MenuUIController::Instance();
    Panel* panel = menu ? menu->popupAvatar.Get() : nullptr;
    return panel ? panel->GetComponent<PopupAvatar>() : nullptr;
}

void UserInfoUI::Awake() {
    if (auto* button = GetComponent<engine::Button>()) {
        button->onClick.AddListener(engine::Delegate<void()>::Bind(this, &UserInfoUI::OnClickAvatarBtn));
        listening_ = true;
    }
}

void UserInfoUI::OnDestroy() {
    if (!listening_) return;
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.RemoveListener(engine::Delegate<void()>::Bind(this, &UserInfoUI::OnClickAvatarBtn));
    listening_ = false;
}

void UserInfoUI::OnEnable() {
    // Once however often the card is enabled; it stays while the card is hidden, so a close seen
    // from elsewhere still leaves the card right.
    if (PopupAvatar* popup = Popup()) {
        const auto refresh = engine::Delegate<void()>::Bind(this, &UserInfoUI::Refresh);
        // On the first enable this removes nothing; later it takes off the earlier listener, so
        // one close brings one refresh.
        popup->onClosed.RemoveListener(refresh);
        popup->onClosed.AddListener(refresh);
    }
    Refresh();
}

void UserInfoUI::OnClickAvatarBtn() {
    if (PopupAvatar* popup = Popup()) popup->Open();
}

void UserInfoUI::Refresh() {
    PopupAvatar* popup = Popup();
    // Without a popup the index counts as 0: the hint shows, and the picture stays as it was.
    const int shown = popup ? popup->ShownIndex() : 0;
    if (engine::Image* image = avatar.Get(); image && popup) image->sprite = popup->GetIcon(shown);
    if (engine::GameObject* hint = editGo.Get()) hint->SetActive(shown == 0);
    if (engine::Text* words = hintLb.Get()) words->SetText(GameLocalize::GetText(HintTerm));
}
