#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/defs/DifficultyType.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/PanelAchievement.h"
#include "game/ui/PanelHome.h"
#include "game/ui/PanelMapView.h"
#include "game/ui/PanelModeSelection.h"
#include "game/ui/PanelOlympus.h"
#include "game/ui/PopupSevenDayCheckIn.h"
#include "game/ui/PopupStageMap.h"

// The menu scene's controller: what the player sees when the scene opens (home, behind a short
// loading panel), the menu music, the wiring of the screens and the start of campaign battles.
// It also tells the player, once per run, what happened to a save file that could not be used as
// it was.
class MenuUIController : public UnloadableSingleton<MenuUIController> {
    HELLAS_COMPONENT(MenuUIController)
public:
    static void Reflect(engine::TypeBuilder<MenuUIController>& t) {
        t.Field("panelHome", &MenuUIController::panelHome)
            .Field("panelMapView", &MenuUIController::panelMapView)
            .Field("panelCharView", &MenuUIController::panelCharView)
            .Field("panelAchievement", &MenuUIController::panelAchievement)
            .Field("panelModeSelection", &MenuUIController::panelModeSelection)
            .Field("panelOlympus", &MenuUIController::panelOlympus)
            .Field("popupSevenDayCheckIn", &MenuUIController::popupSevenDayCheckIn)
            .Field("popupSetting", &MenuUIController::popupSetting)
            .Field("popupLanguage", &MenuUIController::popupLanguage)
            .Field("popupAvatar", &MenuUIController::popupAvatar)
            .Field("popupStageMap", &MenuUIController::popupStageMap)
            .Field("panelEventQuests", &MenuUIController::panelEventQuests)
            .Field("panelGiftCode", &MenuUIController::panelGiftCode);
    }

    // Raised by the Olympus result just before it loads the menu; the next menu start takes it.
    static inline bool OpenOlympusOnAwake = false;
    static constexpr const char* IntroCanvasPath = "Canvas-Cinematic";
    static constexpr const char* MenuMusic = "BgMusic_Menu";

    // Screens that are not built yet are plain panels: any panel set in the scene opens there.
    engine::Handle<PanelHome> panelHome;
    engine::Handle<PanelMapView> panelMapView;
    engine::Handle<Panel> panelCharView;
    engine::Handle<PanelModeSelection> panelModeSelection;
    engine::Handle<PanelOlympus> panelOlympus;
    engine::Handle<PopupSevenDayCheckIn> popupSevenDayCheckIn;
    engine::Handle<PanelAchievement> panelAchievement;
    engine::Handle<Panel> popupSetting;
    engine::Handle<Panel> popupLanguage;
    engine::Handle<Panel> popupAvatar;
    engine::Handle<PopupStageMap> popupStageMap;
    engine::Handle<Panel> panelEventQuests;
    // Opened from the settings popup.
    engine::Handle<Panel> panelGiftCode;

    // What the unit view is opened with: the line-up place of the unit and the tab to show.
    struct CharViewRequest {
        int posIndex = 0;
        PanelHome::CharViewTab defaultTab = PanelHome::CharViewTab::Talent;
    };

    Panel* SevenDayCheckIn() const { return popupSevenDayCheckIn.Get(); }

    bool IsHomeMenuActive() const { return panelHome && panelHome->gameObject()->activeInHierarchy(); }

    // A campaign battle: the battle's selection, the loading panel until the scene changes, then
    // "Battle" in place of the menu.
    void PlayGame(int lvlIndex, DifficultyType difficultyType);
    // A tapped stage of the map.
    void HandleChoosenLevel(int lvlIndex);
    // Home makes way for the unit view on the unit at line-up place `posIndex`.
    void SelectUnitIndex(int posIndex, PanelHome::CharViewTab defaultTab);
    // Fight, the magic book shop and the achievements.
    void HandleMenuButton(PanelHome::MenuButtons button);
    // An Olympus stage (0-based): no difficulty.
    void PlayOlympus(int index);

    engine::Routine DelayedPlayBgm();

protected:
    void Start() override;
    void Update() override;

private:
    void Wire();
    bool noticeChecked_ = false;
};
