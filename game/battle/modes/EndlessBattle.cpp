// The endless battle: night after night of shuffled waves until the player's fortress falls.
#include "game/battle/modes/EndlessBattle.h"

#include <algorithm>
#include <functional>

#include "engine/core/SceneManager.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/text/StringFormat.h"
#include "engine/ui/Text.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/CharacterDataSet.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/battle/PopupDefeat.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/SceneNameConstants.h"
#include "game/frame/Log.h"
#include "game/defs/TroopClothSets.h"
#include "game/online/AdsManager.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/online/GameServicesWrapper.h"
#include "game/panels/PanelController.h"
#include "game/panels/PopupMessage.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "game/units/TroopWarrior.h"
#include "game/units/UnitManager.h"

namespace {

// Runs the endless mode as one long coroutine: LoadHellStage prepares the field, then repeats
// intro, night and night end until the battle ends or hellSetting is cleared. HellNight sends the
// shuffled waves and waits until their troops are gone; HellNightEnd then rolls the chest,
// advances battle.curNight and stores a new best. The fall of the player's castle leads to Finish,
// which sets battle.isEndGame. The coroutines test that flag after their waits, so it is what
// stops the loop from outside. battle.curNight counts from zero and drives wave choice, troop
// strength, chest chance and the reported result.
constexpr const char* kHellSetting = "HellModeSetting";

// Nights past the end of the list repeat the last entry: with 5 nights, curNight 7 gives index 4.
// The list must not be empty, since last would be -1 and the clamp bounds would cross;
// LoadHellStage refuses such a setting before any night starts.
const HellModeNight& NightOf(const HellModeScriptableObject& setting, int curNight) {
    const int last = static_cast<int>(setting.nights.size()) - 1;
    return setting.nights[static_cast<std::size_t>(std::clamp(curNight, 0, last))];
}


}  // namespace

// Loading the stage data and loading the scene run as two separate coroutines, so neither waits
// here for the other. The picked gold text is hidden, and Finish reports zero gold for this mode.
void EndlessBattle::Start(int stageIndex) {
    BattlefieldUIController* ui = battle.UiController();
    if (engine::Text* golds = ui ? ui->textPickedGolds.Get() : nullptr) golds->gameObject()->SetActive(false);
    battle.StartCoroutine(battle.LoadHellStage(stageIndex));
    battle.StartCoroutine(battle.LoadStageScene("Hell_01"));
    GameAnalytics::Instance().EndlessStart(
        AnalyticsConstants::GetStageName(BattlefieldController::StageIndex, BattlefieldController::DifficultyIndex));
}

// The result is a percentage that grows by one point a night and stops at 40. A treasureRate of 5
// gives 15 at curNight 10 and reaches the cap at curNight 35.
float EndlessBattle::ChestChance(float treasureRate, int curNight) {
    return std::clamp(treasureRate + static_cast<float>(curNight), 0.0f, 40.0f);
}

// The raise starts only once the listed nights are used up, and grows by 10 points a night up to
// 200. With 5 nights, curNight 5 still gives 0, curNight 7 gives 20, and curNight 25 and later
// give 200. A count of zero or less gives no raise.
float EndlessBattle::AttackRaisePercent(int curNight, int nightCount) {
    if (nightCount <= 0 || curNight < nightCount) return 0.0f;
    return std::min(10.0f * static_cast<float>(curNight - nightCount), 200.0f);
}

// Works on a copy, so the configured stats stay as they were. The random shift comes before the
// night raise and is therefore raised too: an attack of 50 with a draw of 0.9 becomes 54, and a 20
// percent raise makes it 64.8. Speed never drops below 1.
UnitBattleStats EndlessBattle::TroopStats(const UnitBattleStats& config, int curNight, int nightCount) {
    UnitBattleStats stats = config;
    stats.movementSpeed = std::max(1.0f, config.movementSpeed + Draw() - 0.5f);
    float attack = config.attackDamage + 10.0f * Draw() - 5.0f;
    attack += attack * AttackRaisePercent(curNight, nightCount) / 100.0f;
    // A weak troop's draw must not turn its blows into healing.
    stats.attackDamage = std::max(0.0f, attack);
    return stats;
}

engine::Routine EndlessBattle::LoadHellStage(int index) {
    co_await engine::NextFrame();
    battle.SpawnDeadDeer(true, false);
    hellSetting = BaseData::Instance().GetDataFromResources<HellModeScriptableObject>(kHellSetting, true);
    if (!hellSetting || hellSetting->nights.empty()) {
        battle.AbortToMenu(hellSetting ? "[Battle] HellModeSetting: nights is empty" : "[Battle] HellModeSetting missing",
                    "STAGE_RECORD_MISSING");
        hellSetting = nullptr;
        co_return;
    }
    const std::shared_ptr<const HellModeScriptableObject> setting = hellSetting;
    // Stage indexes 0 and 1 both begin at the first night; index 5 begins at curNight 4.
    battle.curNight = std::max(0, index - 1);
    battle.newBestHellModeScore = false;

    battle.InitializePlayerCastle("OstrelHorse", setting->playertFoods);
    battle.SpawnPlayerTroops(setting->playerTroops);
    if (BattlefieldUIController* ui = battle.UiController(); ui && ui->spawnUIGroup)
        ui->spawnUIGroup->SetTargetTeam(battle.PlayerTeamManager.Get());

    while (!battle.isEndGame) {
        co_await HellNightIntro();
        if (battle.isEndGame) break;
        co_await HellNight();
        // HellNight clears hellSetting when a night sent no troop. Leaving here keeps that night
        // from earning a chest roll or counting towards the best score.
        if (battle.isEndGame || !hellSetting) break;
        co_await HellNightEnd();
    }
}

engine::Routine EndlessBattle::HellNightIntro() {
    const std::string title =
        ConvertData::ToUpperInvariant(GameLocalize::GetText("NIGHT")) + " " + std::to_string(battle.curNight + 1);
    const std::string header = GameLocalize::GetText("HELLMODE_1_INTROHEADER");
    const std::string body = GameLocalize::GetText("HELLMODE_1_INTROBODY");
    co_await battle.ShowStageIntro(title, header, body);
}

// Returns null when the unit manager or the setting is missing, or when the spawn itself yields
// nothing; HellNight logs that and goes on with the next name.
Troop* EndlessBattle::SpawnNightTroop(AllTroopName name) {
    UnitManager* units = UnitManager::Instance();
    if (!units || !hellSetting) return nullptr;
    // The bot team's own position, or the origin, is only a fallback. With a formation grid the
    // troop lands at a random point around the box centre, where a draw of 0.5 on both axes is the
    // centre itself.
    engine::Vector3 position = battle.BotTeamManager ? battle.BotTeamManager->transform().position() : engine::Vector3::zero;
    if (IFormationGrid* grid = battle.GetFormationGrid(battle.BOT_TEAM)) {
        const FormationBox bounds = grid->FormationBounds();
        position = bounds.center + engine::Vector3(0, 0, 1) * ((Draw() - 0.5f) * bounds.size.z) +
                   engine::Vector3(1, 0, 0) * ((Draw() - 0.5f) * bounds.size.x);
    }
    const std::string templateName = ToString(name);
    const UnitBattleStats stats = TroopStats(GameDataUtility::LoadCharactersConfig(templateName).battleStats,
                                                 battle.curNight, static_cast<int>(hellSetting->nights.size()));
    // The share of troops given a spell chance of 30 grows with the night: the draw must be below
    // 0.1 at curNight 0 and below 0.5 at curNight 4. The others get 0.
    const float spellChance = Draw() < static_cast<float>(battle.curNight + 1) / 10.0f ? 30.0f : 0.0f;
    return units->SpawnTroopStandard(templateName, battle.BOT_TEAM, position,
                                     engine::Quaternion::LookRotation(battle.TeamDirection(battle.BOT_TEAM)), stats, {},
                                     static_cast<std::int32_t>(TroopClothSets::None), spellChance,
                                     TroopEnamelStyle::None, true, false);
}

void EndlessBattle::OnCastleFall(Unit*) { Finish(); }

engine::Routine EndlessBattle::HellNight() {
    const std::shared_ptr<const HellModeScriptableObject> setting = hellSetting;
    if (!setting) co_return;
    if (TeamManager* bot = battle.BotTeamManager.Get()) bot->InitializeCastle({}, 0.0f, 0, {});
    TeamManager* player = battle.PlayerTeamManager.Get();
    if (Castle* castle = player ? player->MainCastle() : nullptr) {
        // The hook is made once and kept for the later nights, because Remove must be given the
        // same handler that was added before.
        if (!castleFallHook)
            castleFallHook = Hook(this, &EndlessBattle::OnCastleFall, "endless castle fall");
        // Once per night is enough: the result path runs once whatever the count.
        castle->CbOnHitPointZero.Remove(castleFallHook);
        castle->CbOnHitPointZero.Add(castleFallHook);
    }

    nightWaves = NightOf(*setting, battle.curNight).waves;
    // The shuffle acts on nightWaves and not on the setting, which is const and is read again for
    // later nights.
    ReshuffleWaves(nightWaves);
    nightTroops.clear();
    nightRunning = true;
    int sent = 0;
    for (std::size_t w = 0; w < nightWaves.size(); ++w) {
        const WaveScenario wave = nightWaves[w];
        // The delays add up, as each wave starts counting after the previous wave's push. With a
        // spawn delay of 3 and a push delay of 5 on both waves, the second begins spawning 11
        // seconds into the night, plus the pauses between the first wave's troops.
        co_await engine::WaitForSeconds(wave.delayedSpawnTime);
        if (battle.isEndGame) co_return;
        // Cleared for each wave, so the defence positions are worked out for the current wave's
        // warriors alone, while nightTroops gathers the whole night.
        nightWarriors.clear();
        for (AllTroopName name : wave.troops) {
            if (Troop* troop = SpawnNightTroop(name)) {
                // Dead or vanished troops are dropped before each addition, which keeps the list
                // from growing with the night's full head count.
                std::erase_if(nightTroops, [](const engine::PooledHandle<Troop>& h) {
                    const Troop* t = h.Get();
                    return !t || !t->IsAlive();
                });
                nightTroops.emplace_back(troop);
                ++sent;
                troop->SetCurrentBehaviour(TroopBehaviours::Defense);
                if (auto* warrior = dynamic_cast<TroopWarrior*>(troop)) nightWarriors.emplace_back(warrior);
            } else {
                Log::Warning("[Battle] night troop " + ToString(name) + " could not be spawned; skipped");
            }
            co_await engine::WaitForSeconds(Draw() * 0.15);
            if (battle.isEndGame) co_return;
            // Positions are worked out again after each spawn, since every added warrior changes
            // the line to be arranged.
            if (IFormationGrid* grid = battle.GetFormationGrid(battle.BOT_TEAM)) grid->CalculateWarriorsDefPos(nightWarriors);
        }
        co_await engine::WaitForSeconds(wave.delayedPushTime);
        if (battle.isEndGame) co_return;
        // The order goes to the living troops of earlier waves as well as to this one.
        for (const engine::PooledHandle<Troop>& h : nightTroops)
            if (Troop* t = h.Get(); t && t->IsAlive()) t->SetCurrentBehaviour(TroopBehaviours::Attack);
    }
    // The test uses the number sent, not nightTroops, because a night whose troops have all died
    // already is a real win and must still count.
    if (sent == 0) {
        // Nights that send nobody would be survived one a frame, each with its chest roll and record.
        Log::Error("[Battle] HellModeSetting: night " + std::to_string(battle.curNight + 1) +
                   " sent no troop; no more nights follow");
        nightRunning = false;
        hellSetting = nullptr;
        co_return;
    }
    // The end of the game also releases this wait; otherwise troops still standing after the
    // castle fell would hold the coroutine.
    std::function<bool()> cleared = [this] { return battle.isEndGame || AllGone(nightTroops); };
    co_await engine::WaitUntil(cleared);
    nightRunning = false;
}

void EndlessBattle::ShowInterstitial() {
    AdsManager& ads = AdsManager::Instance();
    if (!ads.IsInterstitialAdReady()) return;
    GameAnalytics::Instance().AdsImpression(AnalyticsConstants::interstitial, AnalyticsConstants::endless);
    // The callback captures nothing and reaches only the singletons, so it does not depend on this
    // battle still existing when the ad closes. It loads the next ad whatever the result.
    ads.ShowInterstitial([](AdsCallbackType) {
        GameAnalytics::Instance().AdsComplete(AnalyticsConstants::interstitial, AnalyticsConstants::endless);
        AdsManager::Instance().LoadInterstitialAds();
    });
}

engine::Routine EndlessBattle::HellNightEnd() {
    const std::shared_ptr<const HellModeScriptableObject> setting = hellSetting;
    if (battle.isEndGame || !setting) co_return;
    const float chance = ChestChance(setting->treasureRate, battle.curNight);
    Log::Info("Consider for reward rate: " + engine::ToString(chance) + " %");
    if (Draw() < chance / 100.0f) {
        DataUtility::RoammingData().AddTreasureChest(1, AnalyticsConstants::campaign);
        // Saved now: a game closed during the nights that follow must not lose it.
        DataUtility::RequestSaveRoamingData(true);
        battle.needSaveWhenPause = true;
        chestConfirmed = false;
        PanelController* panels = PanelController::Instance();
        ::PopupMessage* popup = panels ? panels->PopupMessage() : nullptr;
        if (popup) {
            // The popup outlives the battle scene; the mode lives as long as its controller.
            const engine::Handle<BattlefieldController> alive(&battle);
            EndlessBattle* self = this;
            // Both the button and the closing of the popup can call this, so chestConfirmed lets
            // only the first call through and the ad is shown at most once. The handle is tested
            // before self is touched, as self is only valid while the controller lives.
            auto confirm = [alive, self] {
                BattlefieldController* controller = alive.Get();
                if (!controller || self->chestConfirmed) return;
                self->chestConfirmed = true;
                if (!controller->IsEndGame()) self->ShowInterstitial();
            };
            const std::string title = GameLocalize::GetText("MSG_GOT_TREASURE_OF_STARS");
            popup->Open(title, {}, GameLocalize::GetText("CONTINUE"), confirm);
            // Escape, or anything else that shuts this opening, confirms as the button does, or
            // the night loop would wait for good. An opening still queued behind another shows
            // other text while that one shuts.
            const std::string shown = PopupMessage::TitleText(title, {});
            const engine::Handle<::PopupMessage> watched(popup);
            // The earlier callback is kept, called first on closing, and put back after the wait,
            // so that wrappers do not pile up from night to night.
            std::function<void()> before = popup->CbOnDisable;
            popup->CbOnDisable = [watched, shown, confirm, before] {
                if (before) before();
                const ::PopupMessage* p = watched.Get();
                if (!p || p->ShownText() == shown) confirm();
            };
            // A vanished popup or a finished battle also ends the wait, since no confirmation may
            // come then.
            std::function<bool()> read = [this, watched] { return chestConfirmed || battle.isEndGame || !watched; };
            co_await engine::WaitUntil(read);
            if (::PopupMessage* p = watched.Get()) p->CbOnDisable = before;
        }
        chestConfirmed = true;
        if (battle.isEndGame) co_return;
    } else if (chance / 100.0f > Draw()) {
        ShowInterstitial();
    }

    // After this step curNight equals the number of nights passed, counted from the first night,
    // so it can be compared directly with the stored best. A castle that falls during a night
    // never gets here, and that night is not counted.
    battle.curNight += 1;
    if (GameServicesWrapper::BestScoreHellMode() < battle.curNight) {
        GameServicesWrapper::SetBestScoreHellMode(battle.curNight);
        DataUtility::RequestSaveRoamingData(true);
        battle.newBestHellModeScore = true;
        Log::Info("NEW BEST SCORE IS RECORDED : " + std::to_string(battle.curNight));
    }
}


// The flag is tested and set before anything else, so repeated castle events produce one result,
// one popup and one CompleteGame event. Setting it also releases the waits in HellNight and
// HellNightEnd. The result is never a win; what counts is the number of nights, and newBest
// carries over what HellNightEnd found.
void EndlessBattle::Finish() {
    if (battle.isEndGame) return;
    battle.isEndGame = true;
    battle.StopTimeLimit();
    const int nights = battle.curNight;
    result = {.ended = true, .won = false, .gold = 0, .exp = 0, .star = 0, .nights = nights,
              .newBest = battle.newBestHellModeScore};
    Log::Info("HELL SURVIVED NIGHTS: " + std::to_string(nights));
    GameAnalytics::Instance().EndlessEnd(std::to_string(BattlefieldController::StageIndex), battle.TimeElapsed(), nights);
    BattlefieldUIController* ui = battle.UiController();
    if (ui && ui->popupDefeat) {
        // Upper case as the night intros show the word.
        ui->popupDefeat->OpenEndless(GameServicesWrapper::BestScoreHellMode(), battle.newBestHellModeScore,
                                     ConvertData::ToUpperInvariant(GameLocalize::GetText("NIGHT")),
                                     ConvertData::ToUpperInvariant(GameLocalize::GetText("NIGHTS")), LoadBattle,
                                     LoadMenu);
    }
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(&battle, EventID::CompleteGame, nights);
    DataUtility::RequestSaveRoamingData(true);
}
