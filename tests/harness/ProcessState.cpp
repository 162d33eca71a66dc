#include "harness/ProcessState.h"

#include "game/abilities/ArtifactPower.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/online/AdsManager.h"
#include "game/online/IAdNetwork.h"
#include "game/online/EventService.h"
#include "game/online/GameRemoteConfig.h"
#include "game/online/PopupPromoService.h"
#include "game/online/GameServicesWrapper.h"
#include "game/ui/Cinematic.h"
#include "game/ui/GraphicUtility.h"
#include "game/ui/MenuUIController.h"
#include "harness/EngineFixture.h"
#include "harness/OnlineFixture.h"

namespace hellas::test {

void ResetProcessState() {
    // Every start-up object sets the log switch from its scene, the battle's too.
    Log::isShowLog = true;
    // The menu's and the battle's start-up objects turn it off as their scenes say; tests read it.
    EngineFixture::afterSceneLoad = [] { Log::isShowLog = true; };
    GameSetup::IsInBattle = false;
    // A battle scene opened with nothing chosen picks its own stage and keeps it for the next.
    BattlefieldController::ModeIndex = -1;
    BattlefieldController::StageIndex = -1;
    BattlefieldController::DifficultyIndex = -1;
    BattlefieldController::needSaveWhenPause = false;
    SpecialArtifact::isShowPopup = false;
    MenuUIController::OpenOlympusOnAwake = false;
    // Each test is a run of its own: a new player's menu shows the intro.
    Cinematic::isShowedFirstTime = false;
    // The native screen size is taken once per process, from the first screen a test sets.
    GraphicUtility::Reset();
    // Stand-in stages and settings a test served must not reach the next one.
    BaseData::Instance().objectDataCache.ClearCache();
    // The server's events are kept for the process, as a download left them.
    EventService::Instance().Reset();
    // Each test is a run of its own: nothing fetched, no promo shown or bought.
    GameRemoteConfig::Instance().Reset();
    PopupPromoService::Instance().Reset();
    // Signed out, with no cloud write under way: each test is a new run of the game.
    GameServicesWrapper::ResetForTests();
    // Nothing a test did not start itself may answer its requests.
    RefuseShippedServers();
    // A test's own ad network goes with it; the wrappers of its scenes too.
    AdsManager::Instance().Clear();
    IAdNetwork::Use(nullptr);
}

}  // namespace hellas::test
