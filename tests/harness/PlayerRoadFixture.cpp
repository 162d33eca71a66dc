/*
 * Plays the game through its windows by stepping frames, waiting for a condition within a time
 * limit, and clicking objects found by path. Progress passes from one run to the next only through
 * DataUtility: a record is saved, its writes are finished and it is unloaded, so the next access
 * has to load it again. The input script is built on the current world, so whatever replaces the
 * world must build a new script too. Waits come in two kinds, one counted in game time and one in
 * real time for answers from a server.
 */
#include "harness/PlayerRoadFixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"
#include "game/online/GameServicesWrapper.h"
#include "game/panels/PanelController.h"
#include "game/ui/Cinematic.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "harness/TutorialFixture.h"

namespace hellas::test {

namespace {
const std::string kSpawnBar = "BattleUI/SpawnBar/";
const std::string kIntroClose = "BattleUI/StageIntro/PopupStageIntro/Box/ButtonClose";
}  // namespace

void PlayerRoadFixture::SetUp() {
    EngineFixture::SetUp();
    DataUtility::Unload();
    if (!PlaysTutorial()) ServeNoTutorial();
    Log::isShowLog = false;
    input = std::make_unique<InputScript>(world(), fixedDt);
}

void PlayerRoadFixture::TearDown() {
    // Writes under way are finished before the record is dropped and the base fixture goes, so
    // none is left running into the next test.
    DataUtility::FinishWrites();
    DataUtility::Unload();
    ForgetTutorialSteps();
    Log::isShowLog = true;
    EngineFixture::TearDown();
}

bool PlayerRoadFixture::Shown(const std::string& path) {
    engine::GameObject* g = Find(path);
    return g && g->activeInHierarchy();
}

bool PlayerRoadFixture::LoadingShown() const {
    PanelController* panels = PanelController::Instance();
    return panels && panels->IsLoadingShown();
}

bool PlayerRoadFixture::Until(const std::function<bool()>& done, double seconds) {
    // The limit becomes whole frames and the fraction is dropped: with a fixedDt of 0.25, 2.1 s
    // gives 8 frames.
    const int frames = static_cast<int>(seconds / fixedDt);
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        input->Frames(1);
    }
    // The loop checks before each step, so what the last frame brought about is only seen here.
    // With a limit shorter than one frame this is the only check.
    return done();
}

bool PlayerRoadFixture::UntilAnswered(const std::function<bool()>& done, double realSeconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!done()) {
        // The deadline is looked at only after the condition has failed, so an answer that arrived
        // in the last frame still counts even if time has run out.
        if (std::chrono::steady_clock::now() > until) return false;
        input->Frames(1);
        // Frames advance game time alone; the pause gives the answering side real time to work and
        // keeps the loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string PlayerRoadFixture::ActiveScene() const {
    engine::Scene* s = engine::SceneManager::GetActiveScene();
    return s ? s->name() : "";
}

void PlayerRoadFixture::SaveABackPlayer(const std::function<void(PlayerRoammingData&)>& more) {
    PlayerRoammingData& record = DataUtility::RoammingData();
    record.MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 2);
    record.SetCompleteTutorial(23);
    record.totalTimePlayed = 600.0;
    record.SevenDayReward().dayReceived = 7;
    // Runs after the defaults above, so a test can override any of them.
    if (more) more(record);
    // A failed ASSERT leaves only this function, not the test that called it, and then the record
    // stays loaded.
    ASSERT_TRUE(DataUtility::SaveRoammingData(false));
    DataUtility::FinishWrites();
    DataUtility::Unload();
}

void PlayerRoadFixture::NewRun() {
    DataUtility::FinishWrites();
    DataUtility::Unload();
    // A new run signs in again.
    GameServicesWrapper::ResetForTests();
    RestartWorld();
    // The old script was made for the world before the restart.
    input = std::make_unique<InputScript>(world(), fixedDt);
}

void PlayerRoadFixture::SkipTheIntroVideo() {
    Cinematic* intro = Cinematic::Current();
    if (!intro || !intro->gameObject()->activeInHierarchy()) return;
    input->Tap(engine::Screen::size() * 0.5f);
    ASSERT_TRUE(Until([&] { return !intro->gameObject()->activeInHierarchy(); }, 4.0)) << "the intro ends";
}

void PlayerRoadFixture::PassTheIntro() {
    ASSERT_TRUE(Until([&] { return !LoadingShown() && Shown(kIntroClose); }, 30.0)) << "the stage intro shows";
    input->Frames(30);  // its opening animation
    ASSERT_TRUE(input->Click(kIntroClose));
    ASSERT_TRUE(Until([&] { return !Shown(kIntroClose); }, 2.0));
}

// An empty string stands for missing, hidden and not pressable alike, which lets the caller simply
// try the next kind.
std::string PlayerRoadFixture::SpawnButtonPath(const char* kind) {
    const std::string path = kSpawnBar + "Button - Spawn(" + kind + ")";
    engine::GameObject* g = Find(path);
    if (!g || !g->activeInHierarchy()) return {};
    auto* b = g->GetComponent<engine::Button>();
    return b && b->IsInteractable() ? path : std::string();
}

void PlayerRoadFixture::PlayOneDecision() {
    BattlefieldController* battle = BattlefieldController::Instance();
    TeamManager* own = battle ? battle->PlayerTeamManager.Get() : nullptr;
    TeamManager* enemy = battle ? battle->BotTeamManager.Get() : nullptr;
    Castle* castle = own ? own->MainCastle() : nullptr;
    if (!castle || castle->IsDestroyed()) return;
    if (castle->QueuedOrders() < 2) {
        std::string path;
        if (castle->CountTroopsByName(AllTroopName::Hunter, true) < 2) path = SpawnButtonPath("Hunter");
        // The first pressable kind wins. If Cyclops and Priest cannot be pressed but Hoplite can,
        // the path is set there and the last two are passed over. A needed hunter whose button is
        // not pressable also falls through to this list.
        for (const char* kind : {"Cyclops", "Priest", "Hoplite", "Bowman", "SwordMan"})
            if (path.empty()) path = SpawnButtonPath(kind);
        if (!path.empty()) input->Click(path);
    }
    // The floor of 1 avoids dividing by zero when the enemy has no troops. Own strength 150
    // against 100 gives 1.5 and orders the attack; 120 against 100 gives 1.2 and waits. The state
    // check keeps the order from being clicked again while it stands.
    const float ratio = own->AllTroopsStrength() / std::max(1.0f, enemy ? enemy->AllTroopsStrength() : 0.0f);
    if (ratio >= 1.3f && own->CurrentArmyState != ArmyState::Attack) input->Click("BattleUI/CommandGroup/Attack");
}

}  // namespace hellas::test
