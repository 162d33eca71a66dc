/*
 * Gives each avatar widget its index, its selected state and a click callback whenever the popup
 * is enabled. A pick comes back through HandleOnClick, which stores a changed index in the roaming
 * settings and closes the popup.
 */
#include "game/ui/PopupAvatar.h"

#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"

HELLAS_REGISTER_COMPONENT(PopupAvatar, Panel)

std::shared_ptr<engine::Sprite> PopupAvatar::GetIcon(int index) const {
    if (!HasAvatar(index)) return nullptr;
    const AvatarItemUI* item = items[static_cast<std::size_t>(index)].Get();
    return item ? item->Sprite() : nullptr;
}

int PopupAvatar::ShownIndex() const {
    const int saved = DataUtility::RoammingData().Setting().AvatarIndex();
    return HasAvatar(saved) ? saved : 0;
}

void PopupAvatar::OnEnable() {
    Panel::OnEnable();
    if (engine::Text* title = titleLb.Get()) title->SetText(GameLocalize::GetText(TitleTerm));
    const int chosen = ShownIndex();
    // The callbacks hold a handle instead of this, so a click that outlives the popup finds null
    // and does nothing.
    engine::Handle<PopupAvatar> self(this);
    for (std::size_t i = 0; i < items.size(); ++i) {
        AvatarItemUI* item = items[i].Get();
        if (!item) continue;
        const int index = static_cast<int>(i);
        item->SetData(index == chosen, index, [self](int picked) {
            if (PopupAvatar* popup = self.Get()) popup->HandleOnClick(picked);
        });
    }
}

void PopupAvatar::HandleOnClick(int index) {
    SettingUserRoammingData& setting = DataUtility::RoammingData().Setting();
    // Compared with the saved index, not the shown one: with 99 saved and 10 pictures, picking
    // picture 0 still replaces the 99.
    if (index != setting.AvatarIndex()) {
        setting.SetAvatarIndex(index);
        setting.RequestSaveRoamingData(false);
    }
    Close();
}

void PopupAvatar::Hide() { onClosed.Invoke(); }
