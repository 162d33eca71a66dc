// How a battle ends, exactly once, and what it leaves in the player's record.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/math/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/text/StringFormat.h"
#include "game/battle/BattlefieldController.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/MapUserRomaingData.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/defs/ItemType.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "game/frame/SceneNameConstants.h"
#include "game/online/AnalyticsConstants.h"
#include "game/online/GameAnalytics.h"
#include "game/online/GameRemoteConfig.h"
#include "game/online/GameServicesWrapper.h"
#include "game/units/Troop.h"

namespace {

constexpr const char* kChapter1Board = "Story Mode Chapter 1";
constexpr const char* kChapter2Board = "Story Mode Chapter 2";

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// A reward comes from the stage record and the play count; whatever they hold, a win never
// takes anything away.
CampaignRewardData PaidReward(CampaignRewardData reward) {
    reward.Gold = std::max(0, reward.Gold);
    reward.Exp = std::max(0, reward.Exp);
    reward.Star = std::max(0, reward.Star);
    return reward;
}

// Through the record's grant, which keeps each balance within its range; the save is asked for
// once, by the end of the battle. Stars are no currency: they carry no analytics source, which
// would stay behind for the next change of a balance. Gives what the balance really rose by.
std::int32_t Grant(ItemType type, std::int32_t quantity, std::int64_t (PlayerRoammingData::*balance)() const) {
    if (quantity <= 0) return 0;
    PlayerRoammingData& record = DataUtility::RoammingData();
    const std::int64_t before = (record.*balance)();
    std::optional<std::string> source;
    if (type != ItemType::CampaignStar) source = AnalyticsConstants::campaign;
    DataUtility::AddData(0, quantity, type, source, false);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>((record.*balance)() - before, 0, quantity));
}

void LoadMenu() { engine::SceneManager::LoadScene(SceneNameConstants::Menu); }
// The selection is left as it is, so the same stage and difficulty load again.
void LoadBattle() { engine::SceneManager::LoadScene(SceneNameConstants::Battle); }

}  // namespace

void BattlefieldController::StopTimeLimit() {
    if (!timeLimitRoutine) return;
    StopCoroutine(timeLimitRoutine);
    timeLimitRoutine = {};
}

void BattlefieldController::CompleteGame() {
    StopTimeLimit();
    switch (GameModeType()) {
    case ::GameModeType::Olympus: ShowOplympusResult(); break;
    case ::GameModeType::Hell: ShowHellResult(); break;
    default: ShowFinishResult(false); break;
    }
}

void BattlefieldController::SetCompleteGame(bool won) { ShowFinishResult(won); }

void BattlefieldController::ShowFinishResult(bool won) {
    if (isEndGame) return;
    isEndGame = true;
    StopTimeLimit();

    PlayerRoammingData& record = DataUtility::RoammingData();
    MapUserRomaingData& map = record.MapUserRomaingData();
    const ::DifficultyType difficulty = DifficultyType();
    const int stage = StageIndex;
    const std::string levelName = AnalyticsConstants::GetStageName(stage, DifficultyIndex);
    BattlefieldUIController* ui = UiController();

    if (won) {
        // Production, army orders, waves, bosses and the reinforcement end with the battle.
        StopAllCoroutines();
        // Before anything below changes the plays or the won list the reward depends on.
        const CampaignRewardData reward = PaidReward(map.GetCampaignReward(::GameModeType::Campaign, difficulty, stage));
        if (stage >= 3) record.CanShowRating = true;
        // The reward is paid here, with the win it belongs to, so that the one save below holds
        // both: a game killed before it keeps neither, after it both.
        Grant(ItemType::CampaignStar, reward.Star, &PlayerRoammingData::TreasureChestStarPoint);
        record.Analytics().CampaignStatics().AddNumberPlay(::GameModeType::Campaign, difficulty, stage);
        const std::int32_t gold = Grant(ItemType::Coin, reward.Gold, &PlayerRoammingData::Money);
        const std::int32_t exp = Grant(ItemType::Exp, reward.Exp, &PlayerRoammingData::Exp);

        std::shared_ptr<const StageScenarioScriptableObject> data = stageData;
        if (!data) {
            const std::string path = PathObjectConstants::GetCampaignStage(difficulty, stage);
            if (!path.empty())
                data = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(path, true);
        }
        if (data && record.units) {
            for (DefaultLockedTroops troop : data->unlockTroops) {
                const auto index = static_cast<std::int32_t>(troop);
                if (index < 0 || index >= static_cast<std::int32_t>(record.units->size())) continue;
                UnitRoammingData* unit = (*record.units)[static_cast<std::size_t>(index)].get();
                if (!unit || unit->isUnlocked) continue;
                if (!record.lastUnitsReleased) record.lastUnitsReleased.emplace();
                record.lastUnitsReleased->push_back(index);
                unit->isUnlocked = true;
            }
        }

        if (!map.IsUnlocked(difficulty, stage)) {
            map.UnlockedMap(&map.GetMap(difficulty), stage);
            GameAnalytics::Instance().LevelUnlock(levelName);
            GameAnalytics::Instance().LogUserProperty(AnalyticsConstants::stage_current, map.MapUnlockedCurrent());
        }
        // The popup only shows what was paid.
        if (ui && ui->popupVictory) ui->popupVictory->Open(gold, exp, LoadMenu);
        RecordStageTimeIfNeeded();
    } else {
        if (ui && ui->popupDefeat) ui->popupDefeat->Open(GetSuggestion(), LoadBattle, LoadMenu);
        record.CanShowRating = false;
    }

    GameAnalytics::Instance().LevelEnd(levelName, won);
    GameRemoteConfig::Instance().ReloadDataAsync();
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(this, EventID::CompleteGame, won);
    DataUtility::RequestSaveRoamingData(true);
}

void BattlefieldController::ShowOplympusResult() {
    if (isEndGame) return;
    isEndGame = true;
    StopTimeLimit();
    GameAnalytics::Instance().OlympusEnd(std::to_string(StageIndex), timeElapsed, collectedCoin);
    const bool newBest = collectedCoin > GameServicesWrapper::BestScoreGodMode();
    BattlefieldUIController* ui = UiController();
    if (ui && ui->popupOlympusResult) ui->popupOlympusResult->Open(collectedCoin, newBest);
    if (newBest) GameServicesWrapper::SetBestScoreGodMode(collectedCoin);
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(this, EventID::CompleteGame);
    DataUtility::RequestSaveRoamingData(true);
}

void BattlefieldController::ShowHellResult() {
    if (isEndGame) return;
    isEndGame = true;
    StopTimeLimit();
    const int nights = curNight;
    Log::Info("HELL SURVIVED NIGHTS: " + std::to_string(nights));
    GameAnalytics::Instance().EndlessEnd(std::to_string(StageIndex), timeElapsed, nights);
    BattlefieldUIController* ui = UiController();
    if (ui && ui->popupDefeat) {
        // Upper case as the night intros show the word.
        ui->popupDefeat->OpenEndless(GameServicesWrapper::BestScoreHellMode(), newBestHellModeScore,
                                     ConvertData::ToUpperInvariant(GameLocalize::GetText("NIGHT")),
                                     ConvertData::ToUpperInvariant(GameLocalize::GetText("NIGHTS")), LoadBattle,
                                     LoadMenu);
    }
    if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(this, EventID::CompleteGame, nights);
    DataUtility::RequestSaveRoamingData(true);
}

std::string BattlefieldController::StageTimeKey(int stage) { return "STAGE_" + std::to_string(stage) + "_SECS"; }

float BattlefieldController::GetStageRecordedTime(int stage) { return engine::PlayerPrefs::GetFloat(StageTimeKey(stage), 0.0f); }

void BattlefieldController::RecordStageTimeIfNeeded() {
    const int stage = StageIndex;
    const float recorded = GetStageRecordedTime(stage);
    bool newBest = false;
    if (recorded <= 0.0f || timeElapsed < recorded) {
        engine::PlayerPrefs::SetFloat(StageTimeKey(stage), timeElapsed);
        Log::Info("STAGE " + std::to_string(stage) + "NEW BEST TIME PERFORM IS RECORDED: " + engine::ToString(timeElapsed));
        newBest = true;
    }

    // The sums leave out each chapter's last stage; the boards already hold scores made that way.
    const int first = stage >= 13 ? 13 : 1;
    const int end = stage >= 13 ? 26 : 12;
    double sumSeconds = 0.0;
    for (int s = first; s < end; ++s) sumSeconds += GetStageRecordedTime(s);
    const double sumMinutes = sumSeconds / 60.0;
    const int reached = DataUtility::RoammingData().MapUserRomaingData().MapUnlockedCurrent();
    const auto rounded = static_cast<std::int64_t>(std::nearbyint(sumMinutes));
    if (stage >= 13 && reached >= 26) {
        if (newBest) GameServicesWrapper::ReportLeaderboardScore(kChapter2Board, rounded);
        Log::Info("STORY_2_SUM_MIN: " + engine::ToString(sumMinutes));
    } else if (stage <= 12 && reached >= 12) {
        if (newBest) GameServicesWrapper::ReportLeaderboardScore(kChapter1Board, rounded);
        Log::Info("STORY_1_SUM_MIN: " + engine::ToString(sumMinutes));
    }

    BattlefieldUIController* ui = UiController();
    if (!ui || !ui->popupVictory) return;
    const std::string title = Upper(GameLocalize::GetText(newBest ? "BESTSCORE_IS_RECORDED" : "BEST_SCORE"));
    ui->popupVictory->ShowBestScore(engine::Format("{0}\n{1:0.0}'", title, GetStageRecordedTime(stage) / 60.0f));
}

std::string BattlefieldController::SuggestionText(int variant, int stage) {
    const std::string term = "DEFEAT_MSG_" + std::to_string(variant);
    if (variant != 1) return GameLocalize::GetText(term);
    const double left = std::trunc(100.0 - static_cast<double>(stage) * 3.141592653589793);
    const auto percent = static_cast<int>(std::clamp(left, 1.0, 99.0));
    return GameLocalize::GetTextFormat(term, percent);
}

std::string BattlefieldController::GetSuggestion() const { return SuggestionText(engine::Random::Range(0, 8), StageIndex); }

void BattlefieldController::HandlePlayerCastleFall(Unit* castle) {
    (void)castle;
    ShowFinishResult(false);
}

void BattlefieldController::HandleBotCastleFall(Unit* castle) {
    (void)castle;
    if (isEndGame || botCastleFallen) return;
    botCastleFallen = true;
    if (!SpawnBossNow()) {
        ShowFinishResult(true);
        return;
    }
    lateBossWinRoutine = StartCoroutine(IEWinAfterLateBosses());
}

engine::Routine BattlefieldController::IEWinAfterLateBosses() {
    std::function<bool()> bossesDead = [this] { return AllLateBossesDead(); };
    co_await engine::WaitUntil(bossesDead);
    co_await engine::WaitForSeconds(0.5 + 0.5 * static_cast<double>(engine::Random::value()));
    // This routine is among those a win stops; nothing may follow.
    ShowFinishResult(true);
}

void BattlefieldController::HandleDefaultTroopFall(Unit* troop) {
    if (isEndGame) return;
    for (const engine::PooledHandle<Troop>& handle : defaultTroops) {
        Troop* other = handle.Get();
        if (other && static_cast<Unit*>(other) != troop && other->IsAlive()) return;
    }
    ShowFinishResult(false);
}
