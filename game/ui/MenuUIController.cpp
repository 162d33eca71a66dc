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
#include "game/panels/Tutorial.h"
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
    PanelOlympus* olympus = panelOlympus.Get();
    if (OpenOlympusOnAwake && olympus) {
        OpenOlympusOnAwake = false;
        olympus->Open();
    } else {
        // Taken even without an Olympus panel, so it cannot outlive the visit.
        OpenOlympusOnAwake = false;
        // Home is the scene's shown screen; the loading panel covers its first moments.
        if (PanelController* panels = PanelController::Instance()) {
            const float hideAfter = GameSetup::IsEditor() ? 0.15f : 0.5f + 0.5f * engine::Random::value();
            panels->OpenLoading(hideAfter, false);
        }
    }
    Wire();
}

void MenuUIController::Wire() {
    engine::Handle<MenuUIController> self(this);
    auto reopen = [](auto screen) {
        return [screen] {
            if (Panel* p = screen.Get(); p && !p->gameObject()->activeSelf()) p->Open();
        };
    };
    engine::Handle<Panel> home(panelHome.Get());
    engine::Handle<Panel> modes(panelModeSelection.Get());
    if (PanelHome* h = panelHome.Get()) {
        h->CbOnChoosenChar = [self](int posIndex, PanelHome::CharViewTab tab) {
            if (MenuUIController* menu = self.Get()) menu->SelectUnitIndex(posIndex, tab);
        };
        h->CbOnClickButton = [self](PanelHome::MenuButtons button) {
            if (MenuUIController* menu = self.Get()) menu->HandleMenuButton(button);
        };
        h->CbOnClickEventQuests = [self] {
            MenuUIController* menu = self.Get();
            if (Panel* quests = menu ? menu->panelEventQuests.Get() : nullptr) quests->Open();
        };
    }
    // Every way out of the unit view and the mode choice leads home; out of the map or Mount
    // Olympus, back to the mode choice that opened them.
    if (Panel* view = panelCharView.Get()) view->CbOnClose = reopen(home);
    if (PanelModeSelection* m = panelModeSelection.Get()) m->CbOnClose = reopen(home);
    PanelMapView* map = panelMapView.Get();
    PanelOlympus* olympus = panelOlympus.Get();
    if (map) map->CbOnChoosenLevel = [self](int lvlIndex) {
        if (MenuUIController* menu = self.Get()) menu->HandleChoosenLevel(lvlIndex);
    };
    if (olympus) olympus->CbOnChoosenLevel = [self](int index) {
        if (MenuUIController* menu = self.Get()) menu->PlayOlympus(index);
    };
    if (modes && map) map->CbOnClose = reopen(modes);
    if (modes && olympus) olympus->CbOnClose = reopen(modes);
}

void MenuUIController::SelectUnitIndex(int posIndex, PanelHome::CharViewTab defaultTab) {
    // Home stays when there is no view to come back from.
    Panel* view = panelCharView.Get();
    if (!view) return;
    if (PanelHome* home = panelHome.Get()) home->Close();
    view->Open(CharViewRequest{posIndex, defaultTab});
}

void MenuUIController::HandleMenuButton(PanelHome::MenuButtons button) {
    switch (button) {
        case PanelHome::MenuButtons::MagicShop:
            if (PanelController* panels = PanelController::Instance())
                if (Panel* shop = panels->MagicShop()) shop->Open();
            break;
        case PanelHome::MenuButtons::Achievement:
            if (Panel* achievements = panelAchievement.Get()) achievements->Open();
            break;
        case PanelHome::MenuButtons::Fight:
            // A tutorial step leads straight to the campaign map.
            if (Tutorial::Instance() && Tutorial::IsDoing()) {
                if (PanelMapView* map = panelMapView.Get()) map->Open();
            } else if (PanelModeSelection* modes = panelModeSelection.Get()) {
                modes->Open();
            }
            break;
    }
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
