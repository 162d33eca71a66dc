/*
 * Drives the settings popup: Awake connects the buttons to their handlers and OnEnable redraws the
 * state from the player's saved record. Language, avatar and gift codes only open panels held by
 * the menu controller. A new graphics level is saved first and applied a frame later by reloading
 * the menu scene, which reads the level back from the record. Sharing, backup and restore go
 * through the shared message popup, and the cloud calls report back through a callback. A missing
 * controller or popup makes the step that needs it do nothing.
 */
#include "game/ui/PopupSetting.h"

#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/platform/Clipboard.h"
#include "game/data/DataUtility.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/frame/InvokeUtility.h"
#include "game/frame/Log.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameServicesWrapper.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/GraphicUtility.h"
#include "game/ui/MenuUIController.h"

HELLAS_REGISTER_COMPONENT(PopupSetting, Panel)

namespace {

// Valid levels are 0 to 2; 3 is already out of range.
constexpr int kLevels = 3;

// Takes a pointer to the controller's member, so one function serves all three panels and does the
// null checks for both the controller and the panel.
void OpenHeld(engine::Handle<Panel> MenuUIController::*which) {
    MenuUIController* menu = MenuUIController::Instance();
    if (Panel* panel = menu ? (menu->*which).Get() : nullptr) panel->Open();
}

::PopupMessage* Messages() {
    PanelController* panels = PanelController::Instance();
    return panels ? panels->PopupMessage() : nullptr;
}

// What the cloud answered, once the small indicator is down.
void ShowCloudAnswer(bool ok, bool sayOnSuccess) {
    PanelController* panels = PanelController::Instance();
    // The indicator comes down before the early return, so a silent success clears it too.
    if (panels) panels->HideLoading();
    if (ok && !sayOnSuccess) return;
    if (::PopupMessage* popup = Messages())
        popup->Open(LocalizedTerms::ui::notice(), ok ? LocalizedTerms::ui::backup_success() : LocalizedTerms::ui::notife_error());
}

// Asks the game services, behind the small indicator that only their answer takes down. They
// answer false at once while they are not initialised, so the indicator never stays up.
void AskCloud(void (*operation)(std::function<void(bool)>), bool sayOnSuccess) {
    // The indicator has to go up before the call: an answer given at once runs ShowCloudAnswer
    // inside `operation`, and its HideLoading would otherwise come too early.
    if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.0f, true);
    operation([sayOnSuccess](bool ok) { ShowCloudAnswer(ok, sayOnSuccess); });
}

}  // namespace

void PopupSetting::Awake() {
    Panel::Awake();
    // Bound in Awake and not in OnEnable, so closing and reopening the popup does not stack
    // listeners.
    BindButtons();
}

void PopupSetting::BindButtons() {
    using Click = engine::Delegate<void()>;
    auto bind = [this](const engine::Handle<engine::Button>& button, void (PopupSetting::*handler)()) {
        if (engine::Button* b = button.Get()) b->onClick.AddListener(Click::Bind(this, handler));
    };
    bind(buttonLanguage, &PopupSetting::OnClickLanguageBtn);
    bind(buttonAvatar, &PopupSetting::OnClickAvatarBtn);
    bind(buttonGiftCode, &PopupSetting::OnClickGiftCodeBtn);
    bind(buttonShare, &PopupSetting::OnClickShareBtn);
    bind(buttonBackup, &PopupSetting::OnClickBackupBtn);
    bind(buttonRestore, &PopupSetting::OnClickRestoreBtn);
    engine::Handle<PopupSetting> self(this);
    for (std::size_t i = 0; i < graphics.size(); ++i) {
        GraphicSettingItemUI* item = graphics[i].Get();
        engine::Button* b = item ? item->button.Get() : nullptr;
        if (!b) continue;
        // The item's place in `graphics` is its level, copied into the listener because `i` moves
        // on. An item without a button is skipped but still takes up its number.
        const int level = static_cast<int>(i);
        b->onClick.AddListener([self, level] {
            if (PopupSetting* popup = self.Get()) popup->OnClickGraphicQuantityBtn(level);
        });
    }
}

void PopupSetting::OnEnable() {
    Panel::OnEnable();
    UpdateUI();
}

void PopupSetting::UpdateUI() {
    // The saved level is compared with each item's index, so a saved 1 marks the second item and
    // clears the others. A saved value outside the list marks none.
    const int saved = DataUtility::RoammingData().Setting().graphicQuantity;
    for (std::size_t i = 0; i < graphics.size(); ++i)
        if (GraphicSettingItemUI* item = graphics[i].Get()) item->UpdateSelect(static_cast<int>(i) == saved);
    if (engine::Text* label = versionLb.Get()) {
        const GameSetup* setup = GameSetup::Instance();
        // With a version string of 1.4, a game version of 12 and a test version of 3, the line
        // reads "v1.4-12-3". Without a GameSetup the last two are 0.
        label->text = GameLocalize::StringFormat(VersionFormat, std::string(HELLAS_VERSION),
                                                 setup ? setup->GameVersion() : 0, setup ? setup->TestVersion() : 0);
    }
    MenuUIController* menu = MenuUIController::Instance();
    // Runs on every opening and after every level change, so a gift-code panel left open is put
    // away.
    if (Panel* gift = menu ? menu->panelGiftCode.Get() : nullptr) gift->SetActive(false);
}

void PopupSetting::OnClickLanguageBtn() { OpenHeld(&MenuUIController::popupLanguage); }
void PopupSetting::OnClickAvatarBtn() { OpenHeld(&MenuUIController::popupAvatar); }
void PopupSetting::OnClickGiftCodeBtn() { OpenHeld(&MenuUIController::panelGiftCode); }

// Choosing the saved level returns before anything is written, so it causes no save and no reload.
// The range check matters because the listeners count the items in the scene, which may be more
// than three.
void PopupSetting::OnClickGraphicQuantityBtn(int level) {
    SettingUserRoammingData& setting = DataUtility::RoammingData().Setting();
    if (level == setting.graphicQuantity) return;
    if (level < 0 || level >= kLevels) {
        Log::Error("[Setting] graphics level " + std::to_string(level) + " is not one of the three; nothing changes");
        return;
    }
    setting.SetGraphicQuantityType(static_cast<GraphicSetingType>(level));
    setting.RequestSaveRoamingData(false);
    // Moves the mark at once, ahead of the reload.
    UpdateUI();
    // A second choice within the frame is applied by one reload, of the level saved last.
    if (applying_.IsRunning()) StopCoroutine(applying_);
    applying_ = StartCoroutine(IEApplyGraphic());
}

engine::Routine PopupSetting::IEApplyGraphic() {
    // The one-frame wait is what lets a second choice stop this routine before it has touched
    // anything.
    co_await engine::NextFrame();
    if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.15f, false);
    // Read from the record and not passed in, so the level applied is the one saved last.
    GraphicUtility::SetGraphicResolution(DataUtility::RoammingData().Setting().GraphicQuantityType());
    engine::SceneManager::LoadScene(SceneNameConstants::Menu);
}

// Once the reward flag is set, a click shares without asking. Until then the question comes first,
// and the "later" answer has no callback, so the flag stays unset and the next click asks again.
void PopupSetting::OnClickShareBtn() {
    if (DataUtility::RoammingData().isFirstTimeRewarded) {
        Share();
        return;
    }
    ::PopupMessage* popup = Messages();
    if (!popup) return;
    engine::Handle<PopupSetting> self(this);
    popup->OpenYesNo(GameLocalize::GetText("HELLO"), GameLocalize::GetText("MSG_ASKFORSHARE"),
                     GameLocalize::GetText("SHARE"),
                     [self] {
                         PopupSetting* setting = self.Get();
                         if (!setting) return;
                         setting->Share();
                         // The thank-you follows one second after the share, and its own callback
                         // pays the reward.
                         InvokeUtility::Invoke(setting, &PopupSetting::GiveFirstRewardIfNeeded, 1.0f);
                     },
                     GameLocalize::GetText("LATER"));
}

void PopupSetting::Share() {
    // Whatever the clipboard says, sharing goes on: its failure is no concern of the player's.
    engine::Clipboard::SetText(storeLink);
    Log::Info("[Setting] Share: the store link is on the clipboard: " + storeLink);
}

// The flag is tested here to avoid a needless popup, and again in the callback because it may have
// been set in between. Without a message popup nothing is paid and the flag stays unset, so a
// later share can still earn the chest.
void PopupSetting::GiveFirstRewardIfNeeded() {
    if (DataUtility::RoammingData().isFirstTimeRewarded) return;
    ::PopupMessage* popup = Messages();
    if (!popup) return;
    popup->Open(GameLocalize::GetText("THANKYOU"), GameLocalize::GetText("MSG_THANKFORSHARE"), LocalizedTerms::CLAIM(), [] {
        PlayerRoammingData& record = DataUtility::RoammingData();
        // One chest per record, however many thank-you popups were queued.
        if (record.isFirstTimeRewarded) return;
        // The flag and the chest change together ahead of one save request. The callback captures
        // nothing, so it does not depend on this popup still being there.
        record.isFirstTimeRewarded = true;
        record.AddTreasureChest(1, std::string(AnalyticsConstants::home));
        record.RequestSaveRoamingData(true);
    });
}

void PopupSetting::OnClickBackupBtn() {
    // Nothing is sent until the player says yes. A backup reports both success and failure.
    if (::PopupMessage* popup = Messages())
        popup->OpenYesNo(LocalizedTerms::ui::backup(), LocalizedTerms::ui::ask_backup(), LocalizedTerms::ui::backup(),
                         [] { AskCloud(&GameServicesWrapper::Backup, true); });
}

void PopupSetting::OnClickRestoreBtn() {
    // Like the backup, but a successful restore only takes the indicator down; a failure is still
    // reported.
    if (::PopupMessage* popup = Messages())
        popup->OpenYesNo(LocalizedTerms::ui::restore(), LocalizedTerms::ui::ask_backup(), LocalizedTerms::ui::restore(),
                         [] { AskCloud(&GameServicesWrapper::Restore, false); });
}
