/*
 * Opens a battle, keeps its clock and time limit, and sets up what the kinds of battle share.
 * Start launches StartBattle, which reads the static mode, stage and difficulty, picks one mode
 * object and starts it; from then on Update steps that mode every frame. Loading the environment,
 * setting up the player's castle and troops, placing deer and showing the intro are separate steps
 * that take their settings from arguments or stageData. The closing part forwards calls to the
 * modes: actions make the mode they need, while most questions look only at one already made.
 */
#include "game/battle/BattlefieldController.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "game/abilities/ArtifactPower.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/SlingCamera.h"
#include "game/battle/modes/CampaignBattle.h"
#include "game/battle/modes/EndlessBattle.h"
#include "game/battle/modes/OlympusBattle.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/ConfigConstants.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameAudioManager.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/GameSetup.h"
#include "game/frame/Log.h"
#include "game/panels/PanelController.h"
#include "game/panels/UIEffectContextRenderer.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/DynamicUnit.h"
#include "game/units/Troop.h"
#include "game/units/TroopInputController.h"
#include "game/units/UnitManager.h"

HELLAS_REGISTER_COMPONENT(BattlefieldController, engine::Component)

BattlefieldController::BattlefieldController() = default;
// Defined here, where the three mode types are complete: the header only declares them, and a
// unique_ptr needs the full type to delete its object.
BattlefieldController::~BattlefieldController() = default;

// The strings are the names the fields are reflected under, so renaming a member in C++ does not
// change them.
void BattlefieldController::Reflect(engine::TypeBuilder<BattlefieldController>& t) {
    t.Field("PlayerTeamManager", &BattlefieldController::PlayerTeamManager)
        .Field("BotTeamManager", &BattlefieldController::BotTeamManager)
        .Field("uiController", &BattlefieldController::uiController)
        .Field("deadDeerSpawnPos", &BattlefieldController::deadDeerSpawnPos)
        .Field("stageWhenNoneChosen", &BattlefieldController::stageWhenNoneChosen);
}

TeamManager* BattlefieldController::GetTeamManager(std::uint8_t team) const {
    if (team == PLAYER_TEAM) return PlayerTeamManager.Get();
    if (team == BOT_TEAM) return BotTeamManager.Get();
    return nullptr;
}

TeamManager* BattlefieldController::GetTeamEnemyManager(std::uint8_t team) const {
    if (team == PLAYER_TEAM) return BotTeamManager.Get();
    if (team == BOT_TEAM) return PlayerTeamManager.Get();
    return nullptr;
}

IFormationGrid* BattlefieldController::GetFormationGrid(std::uint8_t team) const {
    TeamManager* manager = GetTeamManager(team);
    return manager ? manager->FormationGrid() : nullptr;
}

namespace {

// Without a panel controller nothing counts as loading, so a wait on this ends at once instead of
// hanging in a scene that has no panels.
bool LoadingShown() {
    PanelController* panels = PanelController::Instance();
    return panels && panels->IsLoadingShown();
}

// Without a unit manager nothing counts as held, and the time limit goes on counting.
bool UnitsPaused() {
    UnitManager* units = UnitManager::Instance();
    return units && units->Pause();
}

}  // namespace

// Life in the scene

void BattlefieldController::OnEnable() {
    IBattleContext::Register();
    if (TeamManager* m = PlayerTeamManager.Get()) m->ClearTroopsDamageCounter();
    if (TeamManager* m = BotTeamManager.Get()) m->ClearTroopsDamageCounter();
    if (PlayerRoammingData* record = DataUtility::LoadedRoammingData()) {
        SettingUserRoammingData& setting = record->Setting();
        // The permission is only ever turned on here. Reaching the threshold exactly is enough,
        // and a player still below it is checked again the next time a battle is enabled.
        if (!setting.CanSpeedUpBattle() &&
            record->MapUserRomaingData().MapUnlockedCurrent() >= ConfigConstants::StageUnlockSpeedUp)
            setting.SetCanSpeedUpBattle(true);
    }
    timeElapsed = 0.0f;
}

void BattlefieldController::OnDisable() {
    // The overlay met at the opening: no scene lookup while the scene may be coming down.
    if (UIEffectContextRenderer* effects = effectOverlay.Get()) effects->StopEffect();
    GameSetup::IsInBattle = false;
    IBattleContext::Unregister();
}

void BattlefieldController::Start() {
    // A battle ended before its first frame (a developer's or a test's end) is not opened again.
    if (!isEndGame) StartCoroutine(StartBattle());
}

// The clock moves before the mode steps, so the mode sees a time that includes the current frame.
// Until the opening has picked a mode, time still adds up but nothing is stepped.
void BattlefieldController::Update() {
    const float dt = engine::Time::deltaTime();
    timeElapsed += dt;
    if (mode) mode->Step(dt);
}

// Opening sequence

engine::Routine BattlefieldController::StartBattle() {
    isEndGame = false;
    if (GameAudioManager* audio = GameAudioManager::Current()) audio->PlayBgMusic("BgMusic_Battle");
    // Effects the menu left playing do not follow into the battle.
    effectOverlay.Reset(UIEffectContextRenderer::Current());
    if (UIEffectContextRenderer* effects = effectOverlay.Get()) effects->StopEffect();
    if (PanelController* panels = PanelController::Instance()) panels->OpenLoading(0.0f, false);
    // Raised before the event goes out, so whoever hears it already finds a battle under way.
    // OnDisable lowers it again.
    GameSetup::IsInBattle = true;
    EventDispatcherExtension::PostEvent(this, EventID::StarGame);
    co_await engine::NextFrame();

    // Both conditions are needed: a choice from the menu wins over the scene's setting. With
    // nothing chosen and a setting of 3, campaign stage 3 is played on normal; with 0 the mode
    // stays -1 and the switch below ends the routine.
    if (ModeIndex < 0 && stageWhenNoneChosen >= 1) {
        ModeIndex = static_cast<int>(GameModeType::Campaign);
        StageIndex = stageWhenNoneChosen;
        DifficultyIndex = static_cast<int>(DifficultyType::NORMAL);
        Log::Info("[Battle] nothing chosen: campaign stage " + std::to_string(StageIndex) + ", normal");
    }

    // Unknown numbers must be stopped here, because ModeOf answers them with the campaign. Leaving
    // early keeps mode null, so Update steps nothing.
    switch (GameModeType()) {
    case GameModeType::Campaign:
    case GameModeType::Olympus:
    case GameModeType::Hell: break;
    default: co_return;
    }
    // Picked once: the rest of the battle talks to this one.
    mode = &ModeOf(GameModeType());
    mode->Start(StageIndex);

    // Stage data has to be in place by the time the mode's Start returns, or no limit is set. Zero
    // or less means no limit; 90 starts a countdown of 90 seconds.
    if (stageData && stageData->limitTimeBattleSeconds > 0)
        timeLimitRoutine = StartCoroutine(IETimeoutEndGame(static_cast<float>(stageData->limitTimeBattleSeconds)));
}

void BattlefieldController::AbortToMenu(const std::string& logLine, const std::string& messageTerm) {
    Log::Alert(logLine);
    // The selection is static and outlives this scene, so it is cleared before leaving; otherwise
    // the choice that could not be built would still stand in the menu.
    ModeIndex = -1;
    StageIndex = -1;
    DifficultyIndex = -1;
    abortingToMenu = true;
    PanelController* panels = PanelController::Instance();
    if (panels) panels->HideLoading();
    ::PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
    // With no popup there is no message to close and nothing would ever call back, so the menu is
    // loaded directly.
    if (!popup) {
        engine::SceneManager::LoadScene("Menu");
        return;
    }
    // Both the button and Escape lead back; a second close asks nothing more.
    auto back = [alive = engine::Handle<BattlefieldController>(this)] {
        // The popup may be closed after the controller is gone; the handle then gives null and
        // nothing happens. The flag is lowered before the load, which is what makes a second call
        // return early.
        BattlefieldController* self = alive.Get();
        if (!self || !self->abortingToMenu) return;
        self->abortingToMenu = false;
        engine::SceneManager::LoadScene("Menu");
    };
    popup->CbOnClose = back;
    popup->Open(GameLocalize::GetText("WARNING"), GameLocalize::GetText(messageTerm), {}, back);
}

// Environment scene

engine::Routine BattlefieldController::LoadStageScene(std::string sceneName) {
    // The name is a by-value parameter, so the coroutine owns it and can still use it after the
    // waits below, whatever became of the caller's string.
    environmentScene = sceneName;
    PanelController* panels = PanelController::Instance();
    if (panels) {
        panels->OpenLoading(0.0f, false);
        panels->SetProgressValue(0.0f);
    }
    // Without its environment the battle still plays on its own ground.
    const bool exists = !engine::SceneManager::SceneFile(sceneName).empty();
    if (!exists) Log::Warning("[Battle] no environment scene " + sceneName + ": the battle's own ground stays");
    // Stays null when there is no file. The code below treats that as a load already finished that
    // brought no scene.
    std::shared_ptr<engine::AsyncOperation> load =
        exists ? engine::SceneManager::LoadScene(sceneName, engine::LoadSceneMode::Additive) : nullptr;
    float shown = 0.0f;
    // The bar's speed in fills per second. A draw of 0.5 gives 3, so with nothing to load the bar
    // is full after about a third of a second.
    const float speed = 1.0f + 4.0f * engine::Random::value();
    // Ends only when the bar is full and the load is done. Until then the bar cannot pass the real
    // progress: at 0.39 with a step of 0.05 and a progress of 0.4 it stops at 0.4. Once the load
    // is done the target becomes 1.
    while (!(shown >= 1.0f && (!load || load->isDone))) {
        const float target = !load || load->isDone ? 1.0f : load->progress;
        shown = std::min(target, shown + engine::Time::deltaTime() * speed);
        // Looked up afresh each round, since the panels may have gone while the routine was
        // suspended.
        if ((panels = PanelController::Instance())) panels->SetProgressValue(shown);
        co_await engine::NextFrame();
    }

    // Null for a failed load as well as for a missing file; only the failed load is logged as an
    // error, the missing file having had its warning above.
    engine::Scene* scene = load && load->succeeded ? engine::SceneManager::GetSceneByName(sceneName) : nullptr;
    if (load && !scene) Log::Error("[Battle] environment scene not loaded: " + sceneName);
    if (scene) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) {
            // A root with a camera goes whole, children included, so the battle keeps its own
            // view. Other roots lose just the collider on the root itself; colliders on their
            // children stay.
            if (root->GetComponent<engine::Camera>()) {
                engine::GameObject::Destroy(root);
                continue;
            }
            if (auto* collider = root->GetComponent<engine::Collider>()) engine::GameObject::Destroy(collider);
        }
        // The environment brings its own visible ground; the battle's stays for walking and clicks.
        if (engine::Scene* own = gameObject()->scene())
            for (engine::GameObject* root : own->GetRootGameObjects())
                if (root->name() == "Battlefield_New")
                    if (engine::GameObject* ground = root->Find("Environment/Ground"))
                        if (auto* renderer = ground->GetComponent<engine::Renderer>()) renderer->SetEnabled(false);
    }
    co_await engine::WaitForSeconds(0.1);

    if ((panels = PanelController::Instance())) panels->HideLoading();
    if (scene) engine::SceneManager::SetActiveScene(scene);
    std::function<bool()> loading = LoadingShown;
    // The artifact is set up only once the loading panel reports itself gone.
    co_await engine::WaitWhile(loading);
    if (SpecialArtifact* artifact = SpecialArtifact::Instance()) artifact->Init();
}

void BattlefieldController::InitializePlayerCastle(const std::string& castleName, std::int32_t food) {
    TeamManager* player = PlayerTeamManager.Get();
    if (!player) return;
    std::vector<UnitRoammingData> units;
    std::vector<std::int32_t> horseTalents;
    if (PlayerRoammingData* record = DataUtility::LoadedRoammingData(); record && record->units) {
        // Empty entries are skipped, but the horse's talents come from the first entry of the
        // record, not the first one copied. For a list of null and A, A is copied and the talents
        // stay empty.
        for (const auto& unit : *record->units)
            if (unit) units.push_back(*unit);
        if (!record->units->empty() && record->units->front() && record->units->front()->talentLevels)
            horseTalents = *record->units->front()->talentLevels;
    }
    player->InitializeUnitsData(std::move(units));
    const float hitPoint = GameDataUtility::LoadMiscObjConfig("OstrelHorse").battleStats.hitPoint;
    player->InitializeCastle(castleName, hitPoint, food, horseTalents);
}

void BattlefieldController::SpawnPlayerTroops(const std::vector<AllTroopName>& troops) {
    // Cleared before the manager is checked, so a call that can spawn nothing leaves an empty list
    // rather than the previous troops. A troop that fails to spawn is left out, so positions here
    // need not match those in the request.
    defaultTroops.clear();
    TeamManager* player = PlayerTeamManager.Get();
    if (!player) return;
    for (AllTroopName name : troops)
        if (Troop* troop = player->SpawnTroop(name, true)) defaultTroops.emplace_back(troop);
}

// Dead deer

void BattlefieldController::SpawnDeadDeer(bool leftSide, bool rightSide) {
    UnitManager* units = UnitManager::Instance();
    if (!units) return;
    const StageScenarioScriptableObject* stage = stageData.get();
    const SlingCamera* camera = SlingCamera::Instance();
    // Each point is a copy: the shifts below do not touch the scene's list, and a later call
    // starts from the same places.
    for (engine::Vector3 point : deadDeerSpawnPos) {
        // A point at x = 0 belongs to neither side and is always kept. With only the right side
        // asked for, -3, 0 and 4 leave 0 and 4.
        if ((!rightSide && point.x > 0.0f) || (!leftSide && point.x < 0.0f)) continue;
        float hitPoint = ConfigConstants::HitPointDeadDeerDefault;
        if (stage) {
            if (stage->meatPositionChange > 0.0f) {
                // Moves the deer toward the middle from either side: a change of 2 takes -6 to -4
                // and 6 to 4. A point at 0 counts as right and goes to -2.
                point.x += point.x < 0.0f ? stage->meatPositionChange : -stage->meatPositionChange;
                if (camera) {
                    // The camera's two points may lie in either order along x, while std::clamp
                    // needs its lower bound first.
                    const float lo = std::min(camera->StarPoint().x, camera->EndPoint().x);
                    const float hi = std::max(camera->StarPoint().x, camera->EndPoint().x);
                    point.x = std::clamp(point.x, lo, hi);
                }
            }
            // The stage's limit replaces the default hit points for deer on the left alone, and
            // only from 1 up. The side is judged by the shifted position.
            if (stage->limitMeatBattle >= 1 && leftSide && point.x < 0.0f)
                hitPoint = static_cast<float>(stage->limitMeatBattle);
        }
        const float yaw = engine::Random::value() * 360.0f;
        units->SpawnDeadDeer(point, engine::Quaternion::Euler(0.0f, yaw, 0.0f), hitPoint);
    }
}

// Stage intro

engine::Routine BattlefieldController::ShowStageIntro(std::string title, std::string header, std::string body) {
    std::function<bool()> loading = LoadingShown;
    co_await engine::WaitWhile(loading);
    BattlefieldUIController* ui = UiController();
    engine::GameObject* overlay = ui ? ui->overlayObj.Get() : nullptr;
    if (overlay) overlay->SetActive(true);
    co_await engine::WaitForSeconds(engine::Random::value());
    // The interface is fetched again after the wait, because the pointer taken before it may no
    // longer be valid.
    ui = UiController();
    if ((overlay = ui ? ui->overlayObj.Get() : nullptr)) overlay->SetActive(false);
    PopupStageIntro* popup = ui ? ui->popupStageIntro.Get() : nullptr;
    // Leaves before the units are paused, so a scene without the popup never ends up with them
    // held.
    if (!popup) co_return;
    // This pause also stops the time limit, which counts nothing while the units are held.
    if (UnitManager* units = UnitManager::Instance()) units->SetPause(true);
    popup->Show(title, header, body);
    // A handle rather than the raw pointer: if the popup is destroyed while open, the condition
    // turns false, the wait ends and the units are released.
    const engine::Handle<PopupStageIntro> shown(popup);
    std::function<bool()> open = [shown] {
        PopupStageIntro* p = shown.Get();
        return p && p->gameObject()->activeInHierarchy();
    };
    co_await engine::WaitWhile(open);
    if (UnitManager* units = UnitManager::Instance()) units->SetPause(false);
}

// Time limit

engine::Routine BattlefieldController::IETimeoutEndGame(float seconds) {
    // Counted as the countdown shows it: game time only, and nothing while the units are held.
    timeLimitLeft = seconds;
    while (timeLimitLeft > 0.0f) {
        // Waits before subtracting, so the frame in which the countdown starts costs nothing.
        co_await engine::NextFrame();
        if (!UnitsPaused()) timeLimitLeft -= engine::Time::deltaTime();
    }
    // The last frame usually overshoots: 0.010 left less a frame of 0.016 gives -0.006. Anything
    // reading the time during the end of the game gets 0 instead.
    timeLimitLeft = 0.0f;
    CompleteGame();
}

// The kinds of battle

CampaignBattle& BattlefieldController::Campaign() {
    if (!campaign) campaign = std::make_unique<CampaignBattle>(*this);
    return *campaign;
}

OlympusBattle& BattlefieldController::Olympus() {
    if (!olympus) olympus = std::make_unique<OlympusBattle>(*this);
    return *olympus;
}

EndlessBattle& BattlefieldController::Endless() {
    if (!endless) endless = std::make_unique<EndlessBattle>(*this);
    return *endless;
}

BattleMode& BattlefieldController::ModeOf(::GameModeType type) {
    switch (type) {
    case ::GameModeType::Olympus: return Olympus();
    case ::GameModeType::Hell: return Endless();
    default: return Campaign();
    }
}

BattleResult BattlefieldController::Result() const {
    // Once the opening has picked a mode, that mode's result stands even if it has not ended. The
    // search below serves an end reached without the opening: it takes the first ended mode, in
    // the order campaign, Olympus, endless.
    if (mode) return mode->Result();
    for (const BattleMode* made : {static_cast<const BattleMode*>(campaign.get()),
                                   static_cast<const BattleMode*>(olympus.get()),
                                   static_cast<const BattleMode*>(endless.get())})
        if (made && made->Result().ended) return made->Result();
    return {};
}

// These calls go through Campaign(), which makes the campaign mode if there is none, even during
// another kind of battle. The const questions further down use CampaignIfAny() and create nothing.
engine::Routine BattlefieldController::LoadStageContext(int index) { return Campaign().LoadStageContext(index); }
engine::Routine BattlefieldController::StageSpawnNormal() { return Campaign().StageSpawnNormal(); }
engine::Routine BattlefieldController::StageAutoCommand() { return Campaign().StageAutoCommand(); }
engine::Routine BattlefieldController::StageSpawnWaves() { return Campaign().StageSpawnWaves(); }
engine::Routine BattlefieldController::IESpawnBossEnemy(int bossIndex) { return Campaign().IESpawnBossEnemy(bossIndex); }
bool BattlefieldController::SpawnBossNow() { return Campaign().SpawnBossNow(); }
void BattlefieldController::BotCastleVisible() { Campaign().BotCastleVisible(); }
bool BattlefieldController::AllLateBossesDead() const {
    const CampaignBattle* c = CampaignIfAny();
    // Without a campaign there are no late bosses to wait for, so the answer is true.
    return !c || c->AllLateBossesDead();
}
bool BattlefieldController::AllWavesSent() const {
    const CampaignBattle* c = CampaignIfAny();
    // Unlike the question above, a missing campaign answers false here: no waves were sent, so
    // none may count towards a win.
    return c && c->AllWavesSent();
}
bool BattlefieldController::ReinforcementUsed() const {
    const CampaignBattle* c = CampaignIfAny();
    // True without a campaign, meaning no reinforcement is still to come.
    return !c || c->ReinforcementUsed();
}
float BattlefieldController::ReinforcementThreshold() const {
    const CampaignBattle* c = CampaignIfAny();
    return c ? c->ReinforcementThreshold() : 0.0f;
}
float BattlefieldController::OrderChance(const std::vector<BotTroopSet>& lines, std::span<const std::int32_t> counts,
                                         std::size_t index) {
    return CampaignBattle::OrderChance(lines, counts, index);
}

engine::Routine BattlefieldController::LoadOlympusStage(int index) { return Olympus().LoadOlympusStage(index); }
void BattlefieldController::ReshuffleWaves(std::vector<WaveScenario>& waves) { BattleMode::ReshuffleWaves(waves); }
UnitBattleStats BattlefieldController::GoldenStats(const UnitBattleStats& stats) { return OlympusBattle::GoldenStats(stats); }
int BattlefieldController::OlympusCoinBudget() const { return OlympusIfAny() ? OlympusIfAny()->CoinBudget() : 0; }
int BattlefieldController::OlympusCoinsSent() const { return OlympusIfAny() ? OlympusIfAny()->CoinsSent() : 0; }
int BattlefieldController::OlympusCoinsDropped() const { return OlympusIfAny() ? OlympusIfAny()->CoinsDropped() : 0; }

namespace {
// The getters return references, so the empty answer has to be an object that outlives the call; a
// temporary would dangle.
const std::vector<engine::PooledHandle<Troop>> kNoTroops;
}

const std::vector<engine::PooledHandle<Troop>>& BattlefieldController::OlympusWaveTroops() const {
    return OlympusIfAny() ? OlympusIfAny()->WaveTroops() : kNoTroops;
}

// Makes the endless mode on first use, whereas NightTroops and NightRunning answer empty and false
// while there is none.
engine::Routine BattlefieldController::LoadHellStage(int index) { return Endless().LoadHellStage(index); }
// Static like the two below it: the figures depend on the arguments alone, and no battle has to
// exist.
float BattlefieldController::HellChestChance(float treasureRate, int curNight) {
    return EndlessBattle::ChestChance(treasureRate, curNight);
}
float BattlefieldController::HellAttackRaisePercent(int curNight, int nightCount) {
    return EndlessBattle::AttackRaisePercent(curNight, nightCount);
}
UnitBattleStats BattlefieldController::HellTroopStats(const UnitBattleStats& config, int curNight, int nightCount) {
    return EndlessBattle::TroopStats(config, curNight, nightCount);
}
const std::vector<engine::PooledHandle<Troop>>& BattlefieldController::NightTroops() const {
    return EndlessIfAny() ? EndlessIfAny()->NightTroops() : kNoTroops;
}
bool BattlefieldController::NightRunning() const { return EndlessIfAny() && EndlessIfAny()->NightRunning(); }
