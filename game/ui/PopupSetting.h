#pragma once
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/panels/Panel.h"
#include "game/ui/GraphicSettingItemUI.h"

// The settings popup of the menu: volumes (in its MusicSetting), the three graphics levels, the
// language, the avatar and the gift codes (popups of their own, held by the menu controller),
// sharing the store link, cloud backup and restore, and the build's version line.
class PopupSetting : public Panel {
    HELLAS_COMPONENT(PopupSetting)
public:
    static void Reflect(engine::TypeBuilder<PopupSetting>& t) {
        t.Field("graphics", &PopupSetting::graphics)
            .Field("versionLb", &PopupSetting::versionLb)
            .Field("buttonLanguage", &PopupSetting::buttonLanguage)
            .Field("buttonAvatar", &PopupSetting::buttonAvatar)
            .Field("buttonGiftCode", &PopupSetting::buttonGiftCode)
            .Field("buttonShare", &PopupSetting::buttonShare)
            .Field("buttonBackup", &PopupSetting::buttonBackup)
            .Field("buttonRestore", &PopupSetting::buttonRestore)
            .Field("storeLink", &PopupSetting::storeLink);
    }

    // One per level, in the order LOW, NORMAL, HIGHT.
    std::vector<engine::Handle<GraphicSettingItemUI>> graphics;
    engine::Handle<engine::Text> versionLb;
    engine::Handle<engine::Button> buttonLanguage;
    engine::Handle<engine::Button> buttonAvatar;
    engine::Handle<engine::Button> buttonGiftCode;
    engine::Handle<engine::Button> buttonShare;
    engine::Handle<engine::Button> buttonBackup;
    engine::Handle<engine::Button> buttonRestore;
    // The game's page in the store. A desktop has no share sheet: sharing puts it on the
    // clipboard and in the log.
    std::string storeLink;

    static constexpr const char* VersionFormat = "v{0}-{1}-{2}";

    // Marks the saved level, writes the version line and hides the gift-code panel.
    void UpdateUI();
    void OnClickLanguageBtn();
    void OnClickAvatarBtn();
    void OnClickGiftCodeBtn();
    // A level other than the saved one is saved and applied by reloading the menu.
    void OnClickGraphicQuantityBtn(int level);
    // The first share asks first and earns one treasure chest.
    void OnClickShareBtn();
    void GiveFirstRewardIfNeeded();
    void OnClickBackupBtn();
    void OnClickRestoreBtn();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    void BindButtons();
    void Share();
    engine::Routine IEApplyGraphic();
    engine::RoutineHandle applying_;
};
