#include "game/ui/MenuUIController.h"

#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/GameAudioManager.h"
#include "game/defs/GameModeType.h"
#include "game/frame/GameSetup.h"
#include "game/frame/SceneNameConstants.h"
#include "game/panels/IMenuScreens.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/ui/Cinematic.h"

HELLAS_REGISTER_COMPONENT(MenuUIController, engine::Component)

namespace {

class MenuScreens final : public IMenuScreens {
public:
    engine::Component* HomeScreen() override {
        MenuUIController* menu = MenuUIController::Instance();
        return menu ? menu->panelHome.Get() : nullptr;
    }
    void OpenOlympusOnReturn() override { MenuUIController::OpenOlympusOnAwake = true; }
};

const bool menuScreensInstalled = IMenuScreens::InstallStatic<MenuScreens>();

}  // namespace

void MenuUIController::Start() {
    // A new player sees the intro first. Without one in the game the record is left for its
    // first real reader, so loading it has no part in the start of the menu.
    if (engine::GameObject* intro = engine::Resources::LoadTemplate(IntroCanvasPath))
        if (DataUtility::RoammingData().totalTimePlayed <= 0.0) engine::GameObject::Instantiate(intro);
    StartCoroutine(DelayedPlayBgm());
    PanelMapView* map = panelMapView.Get();
    PanelModeSelection* modes = panelModeSelection.Get();
    PanelOlympus* olympus = panelOlympus.Get();
    if (OpenOlympusOnAwake && olympus) {
        OpenOlympusOnAwake = false;
        olympus->Open();
    } else {
        // Taken even without an Olympus panel, so it cannot outlive the visit.
        OpenOlympusOnAwake = false;
        if (PanelController* panels = PanelController::Instance()) {
            const float hideAfter = GameSetup::IsEditor() ? 0.15f : 0.5f + 0.5f * engine::Random::value();
            panels->OpenLoading(hideAfter, false);
        }
        // Until the menu has a home screen, the mode choice is the first screen.
        if (modes)
            modes->Open();
        else if (map)
            map->Open();
    }
    if (map) map->CbOnChoosenLevel = [this](int lvlIndex) { HandleChoosenLevel(lvlIndex); };
    if (olympus) olympus->CbOnChoosenLevel = [this](int index) { PlayOlympus(index); };
    // Every way out of the map or the Olympus panel leads back to the mode choice.
    engine::Handle<PanelModeSelection> back(modes);
    auto reopen = [back] {
        if (PanelModeSelection* m = back.Get()) m->Open();
    };
    if (modes && map) map->CbOnClose = reopen;
    if (modes && olympus) olympus->CbOnClose = reopen;
}

void MenuUIController::HandleChoosenLevel(int lvlIndex) {
    engine::Handle<MenuUIController> self(this);
    auto play = [self, lvlIndex](DifficultyType d) {
        if (MenuUIController* menu = self.Get()) menu->PlayGame(lvlIndex, d);
    };
    PopupStageMapData data{lvlIndex, play, play};
    PopupStageMap* popup = popupStageMap.Get();
    // The tutorial's early stages are all played on NORMAL; a menu without the popup does the same.
    if (popup && DataUtility::RoammingData().IsCompleteTutorial(ConfigConstants::SelectMap1CheckPoint))
        popup->Open(data);
    else
        PlayGame(lvlIndex, DifficultyType::NORMAL);
}

void MenuUIController::PlayGame(int lvlIndex, DifficultyType difficultyType) {
    BattlefieldController::StageIndex = lvlIndex;
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
    BattlefieldController::DifficultyIndex = static_cast<int>(difficultyType);
    if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.0f, false);
    engine::SceneManager::LoadScene(SceneNameConstants::Battle);
}

void MenuUIController::PlayOlympus(int index) {
    if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.0f, false);
    BattlefieldController::StageIndex = index;
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Olympus);
    BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::NONE);
    engine::SceneManager::LoadScene(SceneNameConstants::Battle);
}

engine::Routine MenuUIController::DelayedPlayBgm() {
    // The first-run intro plays without the menu music; it starts once the intro is gone.
    if (Cinematic* intro = Cinematic::Current()) {
        engine::Handle<Cinematic> watched(intro);
        // Named: the compiler mishandles lambda temporaries inside co_await.
        const std::function<bool()> gone = [watched] { return !watched || !watched->gameObject()->activeInHierarchy(); };
        co_await engine::WaitUntil(gone);
    }
    if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayBgMusic(MenuMusic);
}

void MenuUIController::Update() {
    // The record is loaded by whatever reads it first; the notice waits for that.
    if (noticeChecked_ || !DataUtility::LoadedRoammingData()) return;
    noticeChecked_ = true;
    PanelController* panels = PanelController::Instance();
    PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    // Without a popup the notice stays for a menu that has one; standard error has it anyway.
    if (!popup) return;
    if (auto notice = DataUtility::TakeSaveFileNotice()) popup->Open(notice->title, notice->message);
}
