#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Routine.h"
#include "engine/reflect/TypeBuilder.h"
#include "game/defs/DifficultyType.h"
#include "game/frame/UnloadableSingleton.h"
#include "game/ui/PanelCharView.h"
#include "game/ui/PanelHome.h"
#include "game/ui/PanelMapView.h"
#include "game/ui/PanelModeSelection.h"
#include "game/ui/PanelOlympus.h"
#include "game/ui/PopupStageMap.h"

// The menu scene's controller: what the player sees when the scene opens, the menu music, the
// wiring of the screens and the start of campaign battles. It also tells the player, once per
// run, what happened to a save file that could not be used as it was.
class MenuUIController : public UnloadableSingleton<MenuUIController> {
    HELLAS_COMPONENT(MenuUIController)
public:
    static void Reflect(engine::TypeBuilder<MenuUIController>& t) {
        t.Field("panelHome", &MenuUIController::panelHome)
            .Field("panelMapView", &MenuUIController::panelMapView)
            .Field("panelModeSelection", &MenuUIController::panelModeSelection)
            .Field("panelOlympus", &MenuUIController::panelOlympus)
            .Field("popupStageMap", &MenuUIController::popupStageMap)
            .Field("panelCharView", &MenuUIController::panelCharView);
    }

    // Raised by the Olympus result just before it loads the menu; the next menu start takes it.
    static inline bool OpenOlympusOnAwake = false;
    static constexpr const char* IntroCanvasPath = "Canvas-Cinematic";
    static constexpr const char* MenuMusic = "BgMusic_Menu";

    engine::Handle<PanelHome> panelHome;
    engine::Handle<PanelMapView> panelMapView;
    engine::Handle<PanelModeSelection> panelModeSelection;
    engine::Handle<PanelOlympus> panelOlympus;
    engine::Handle<PopupStageMap> popupStageMap;
    engine::Handle<PanelCharView> panelCharView;

    bool IsHomeMenuActive() const { return panelHome && panelHome->gameObject()->activeInHierarchy(); }

    // A campaign battle: the battle's selection, the loading panel until the scene changes, then
    // "Battle" in place of the menu.
    void PlayGame(int lvlIndex, DifficultyType difficultyType);
    // A tapped stage of the map.
    void HandleChoosenLevel(int lvlIndex);
    // An Olympus stage (0-based): no difficulty.
    void PlayOlympus(int index);

    engine::Routine DelayedPlayBgm();

protected:
    void Start() override;
    void Update() override;

private:
    bool noticeChecked_ = false;
    engine::Handle<engine::GameObject> intro_;
};
