#include "game/battle/PopupPause.h"

#include "engine/core/SceneManager.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/InterstitialExit.h"
#include "game/data/DataUtility.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/panels/Tutorial.h"

HELLAS_REGISTER_COMPONENT(PopupPause, Panel)

void PopupPause::Awake() {
    Panel::Awake();
    using Click = engine::Delegate<void()>;
    if (buttonResume) buttonResume->onClick.AddListener(Click::Bind(this, &PopupPause::HandleResume));
    if (buttonRestart) buttonRestart->onClick.AddListener(Click::Bind(this, &PopupPause::HandleRestart));
    if (buttonMainMenu) buttonMainMenu->onClick.AddListener(Click::Bind(this, &PopupPause::HandleMainMenu));
}

void PopupPause::OnEnable() {
    Panel::OnEnable();
    leaving = false;
    if (Tutorial::Instance() && Tutorial::IsDoing()) {
        // No pause in the middle of a tutorial step.
        gameObject()->SetActive(false);
        return;
    }
    if (BattlefieldController::needSaveWhenPause) {
        BattlefieldController::needSaveWhenPause = false;
        // Written now: the save queue runs on game time, which this popup is about to stop.
        DataUtility::SaveRoammingData(true);
    }
}

void PopupPause::OnDisable() {
    Panel::OnDisable();
    isHiding = false;
}

void PopupPause::HandleResume() {
    if (isHiding) return;
    isHiding = true;
    StartCoroutine(IEResume());
}

engine::Routine PopupPause::IEResume() {
    // The click that resumed is still being handled this frame; it must not reach the battle.
    co_await engine::WaitForEndOfFrame();
    Close();
}

void PopupPause::HandleRestart() {
    // A second click while the interstitial shows would post and load twice.
    if (leaving) return;
    leaving = true;
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(bus, EventID::RestartGame);
    ExitThroughInterstitial(AnalyticsConstants::pause,
                            [] { engine::SceneManager::LoadScene(SceneNameConstants::Battle); });
}

void PopupPause::HandleMainMenu() {
    PanelController* panels = PanelController::Instance();
    ::PopupMessage* message = panels ? panels->PopupMessage() : nullptr;
    if (!message) {
        engine::SceneManager::LoadScene(SceneNameConstants::Menu);
        return;
    }
    message->OpenYesNo(GameLocalize::GetText("WARNING"), GameLocalize::GetText("WARN_ENDGAME_MSG"), {},
                       [self = engine::Handle<PopupPause>(this)] {
                           if (PopupPause* popup = self.Get()) popup->HandleQuitConfirmed();
                       },
                       {}, {});
}

void PopupPause::HandleQuitConfirmed() {
    if (leaving) return;
    leaving = true;
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(bus, EventID::QuitGame);
    ExitThroughInterstitial(AnalyticsConstants::pause,
                            [] { engine::SceneManager::LoadScene(SceneNameConstants::Menu); });
    // At once, not after the ad: the menu must find no battle chosen.
    BattlefieldController::StageIndex = -1;
    BattlefieldController::ModeIndex = -1;
}
