/*
 * Keeps which stages are unlocked at each difficulty, works out campaign rewards from that and
 * carries older progress over. Writers go through GetMap, which creates a missing list, while
 * readers go through Peek, which leaves it missing. Unlocks pass through UnlockedMap, which also
 * drops the cached highest stage. A reward must be computed before the stage is unlocked at that
 * difficulty, since the lists decide whether experience and stars are still due. Migrate fills the
 * same lists and sets isConvertData only after its last step.
 */
#include "game/data/MapUserRomaingData.h"

#include <algorithm>
#include <cmath>

#include "engine/prefs/PlayerPrefs.h"
#include "game/data/BaseData.h"
#include "game/data/DataUtility.h"
#include "game/data/OlympusScriptaleObject.h"
#include "game/data/SavedRanges.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"

void MapUserRomaingData::Reflect(engine::TypeBuilder<MapUserRomaingData>& t) {
    t.Key("00", "isConvertData", &MapUserRomaingData::isConvertData)
        .Key("01", "easyMaps", &MapUserRomaingData::easyMaps)
        .Key("02", "normalMaps", &MapUserRomaingData::normalMaps)
        .Key("03", "hardMaps", &MapUserRomaingData::hardMaps)
        .Key("04", "bestScoreOlumpusMode", &MapUserRomaingData::bestScoreOlumpusMode)
        .Key("05", "bestScoreHellMode", &MapUserRomaingData::bestScoreHellMode)
        .Key("06", "coinRemainOlympusMode", &MapUserRomaingData::coinRemainOlympusMode)
        .Memory("mapUnlockedCurrent", &MapUserRomaingData::mapUnlockedCurrent)
        .Memory("isRefreshMapUnlockedCache", &MapUserRomaingData::isRefreshMapUnlockedCache);
}

HELLAS_REGISTER_RECORD(MapUserRomaingData)

MapUserRomaingData::MapList& MapUserRomaingData::EasyMaps() { return Created(easyMaps); }
MapUserRomaingData::MapList& MapUserRomaingData::NormalMaps() { return Created(normalMaps); }
MapUserRomaingData::MapList& MapUserRomaingData::HardMaps() { return Created(hardMaps); }
std::map<std::int32_t, std::int32_t>& MapUserRomaingData::CoinRemainOlympusMode() { return Created(coinRemainOlympusMode); }

MapUserRomaingData::MapList& MapUserRomaingData::GetMap(DifficultyType difficultyType) {
    switch (difficultyType) {
    case DifficultyType::NONE:
    case DifficultyType::EASY: return EasyMaps();
    case DifficultyType::NORMAL: return NormalMaps();
    case DifficultyType::HARD: return HardMaps();
    }
    Log::Error("[Map] Map not implement: " + std::to_string(static_cast<std::int32_t>(difficultyType)));
    // The fallback list is emptied on each such call, so ids added through an earlier reference do
    // not show up here.
    scratch_.clear();
    return scratch_;
}

void MapUserRomaingData::UnlockedMap(MapList* maps, std::int32_t mapId) {
    // A null list, the fallback list and an id already present are all left alone, so repeated
    // unlocks keep each id once.
    if (maps && maps != &scratch_ && std::find(maps->begin(), maps->end(), mapId) == maps->end()) maps->push_back(mapId);
    isRefreshMapUnlockedCache = false;
}

void MapUserRomaingData::UnlockMap(DifficultyType type, std::int32_t mapId) { UnlockedMap(&GetMap(type), mapId); }

void MapUserRomaingData::UnlockMapTo(DifficultyType type, std::int32_t mapId) {
    // The range includes both ends: 3 unlocks stages 0, 1, 2 and 3, and a negative number unlocks
    // nothing.
    for (std::int32_t id = 0; id <= mapId; ++id) UnlockMap(type, id);
}

const MapUserRomaingData::MapList* MapUserRomaingData::Peek(DifficultyType difficultyType) const {
    switch (difficultyType) {
    case DifficultyType::NONE:
    case DifficultyType::EASY: return easyMaps ? &*easyMaps : nullptr;
    case DifficultyType::NORMAL: return normalMaps ? &*normalMaps : nullptr;
    case DifficultyType::HARD: return hardMaps ? &*hardMaps : nullptr;
    }
    Log::Error("[Map] Map not implement: " + std::to_string(static_cast<std::int32_t>(difficultyType)));
    return nullptr;
}

bool MapUserRomaingData::IsUnlocked(DifficultyType difficultyType, std::int32_t mapId) const {
    const MapList* maps = Peek(difficultyType);
    return maps && std::find(maps->begin(), maps->end(), mapId) != maps->end();
}

DifficultyType MapUserRomaingData::GetDifficultyCurrent(std::int32_t mapId) {
    // The hardest difficulty is tried first, so a stage on both the easy and the hard list reports
    // HARD.
    for (DifficultyType d : {DifficultyType::HARD, DifficultyType::NORMAL, DifficultyType::EASY})
        if (IsUnlocked(d, mapId)) return d;
    return DifficultyType::NONE;
}

std::int32_t MapUserRomaingData::MapUnlockedCurrent() {
    // Despite its name, the flag set to true means the cached number is current. Code that changes
    // a list directly, without UnlockedMap, must clear it or this keeps returning the old number.
    if (isRefreshMapUnlockedCache) return mapUnlockedCurrent;
    // With no list or only empty ones the answer is 0, the same as when just stage 0 is unlocked.
    std::int32_t highest = 0;
    for (const auto* maps : {&easyMaps, &normalMaps, &hardMaps})
        if (*maps && !(*maps)->empty()) highest = std::max(highest, *std::max_element((*maps)->begin(), (*maps)->end()));
    mapUnlockedCurrent = highest;
    isRefreshMapUnlockedCache = true;
    return mapUnlockedCurrent;
}

std::int32_t MapUserRomaingData::GetNumberMapUnlocked(DifficultyType difficultyType) const {
    const MapList* maps = Peek(difficultyType);
    if (!maps) return 0;
    auto count = static_cast<std::int32_t>(maps->size());
    // Stage 0 is taken off only when it is on the list: 0, 1, 2 counts as 2, and so does 1, 2.
    if (std::find(maps->begin(), maps->end(), 0) != maps->end()) --count;
    return std::max(0, count);
}

void MapUserRomaingData::SetCoinRemainOlympus(std::int32_t index, std::int32_t goldRemain) {
    CoinRemainOlympusMode()[index] = goldRemain;
}

std::int32_t MapUserRomaingData::GetCoinRemainOlympus(std::int32_t index, std::int32_t coinDefault) const {
    if (!coinRemainOlympusMode) return coinDefault;
    auto it = coinRemainOlympusMode->find(index);
    return it == coinRemainOlympusMode->end() ? coinDefault : it->second;
}

std::int32_t MapUserRomaingData::CalculateStarReward(GameModeType, DifficultyType difficultyType, std::int32_t stageIndex) {
    if (difficultyType < DifficultyType::EASY || difficultyType > DifficultyType::HARD) return 0;
    std::int32_t stars = 0;
    // Walks down from the played difficulty and stops at the first one already unlocked, so only
    // the new steps earn stars. Playing HARD on a stage unlocked only at EASY counts HARD and
    // NORMAL, which makes 2. This relies on the difficulties being numbered in rising order.
    for (auto d = static_cast<std::int32_t>(difficultyType); d >= 0; --d) {
        if (IsUnlocked(static_cast<DifficultyType>(d), stageIndex)) break;
        ++stars;
    }
    return stars;
}

CampaignRewardData MapUserRomaingData::GetCampaignReward(GameModeType gameMode, DifficultyType difficultyType,
                                                         std::int32_t stageIndex) {
    CampaignRewardData reward;
    // A count below 0 (the load holds it, a record made in code may not) would divide by 0 or
    // turn the reward negative.
    const std::int32_t plays = gameMode == GameModeType::Campaign
                                   ? std::max(0, DataUtility::RoammingData().Analytics().CampaignStatics().GetNumberPlay(
                                                     gameMode, difficultyType, stageIndex))
                                   : 0;
    const std::string path = PathObjectConstants::GetCampaignStage(difficultyType, stageIndex);
    // A stage without a path or without data returns the reward as it was constructed, with
    // nothing filled in.
    if (path.empty()) return reward;
    auto stage = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(path, true);
    if (!stage) return reward;
    // Single precision, halves to the even neighbour, as the reward screens show it; the play
    // count is widened first, since it may stand at its limit. A reward never takes anything away.
    reward.Gold = SavedRanges::Held(static_cast<std::int64_t>(
        std::nearbyint(static_cast<float>(stage->goldBonus) / (static_cast<float>(plays) + 1.0f))));
    // Gold is paid on every win but shrinks with the play count: a bonus of 100 gives 100 at 0
    // plays, 50 at 1 and 12 at 7, where 12.5 rounds to even. Experience and stars are due only
    // while the stage is not yet unlocked at this difficulty.
    if (IsUnlocked(difficultyType, stageIndex)) return reward;
    reward.Exp = std::max(0, stage->expBonus);
    reward.Star = CalculateStarReward(gameMode, difficultyType, stageIndex);
    return reward;
}

void MapUserRomaingData::RefreshData() { Migrate(DataUtility::RoammingData()); }

void MapUserRomaingData::Migrate(const PlayerRoammingData& owner) {
    if (isConvertData) return;
    // The count comes from the file: beyond the campaign it would only make the load hang.
    std::int32_t unlocked = owner.unlockedMap;
    if (unlocked > LastStage) {
        Log::Error("[Map] The older stage progress " + std::to_string(unlocked) + " is beyond the last stage, " +
                   std::to_string(LastStage) + " is carried over");
        unlocked = LastStage;
    }
    // The older progress was one number, so it opens the easy and normal lists alike and leaves
    // the hard list untouched. Running this twice adds nothing, because UnlockedMap skips ids
    // already there.
    for (std::int32_t id = 0; id <= unlocked; ++id) {
        UnlockedMap(&EasyMaps(), id);
        UnlockedMap(&NormalMaps(), id);
    }
    // The migration may run again (below), after the player has played on: a best score is only
    // ever raised, never put back to an older one.
    bestScoreHellMode = std::max(bestScoreHellMode, engine::PlayerPrefs::GetInt("BESTSCORE_HELLMODE", 0));
    bestScoreOlumpusMode = std::max(bestScoreOlumpusMode, engine::PlayerPrefs::GetInt("BESTSCORE_GODMODE", 0));
    isRefreshMapUnlockedCache = false;
    const std::string olympusPath = PathObjectConstants::GetOlympushData();
    auto olympus = BaseData::Instance().GetDataFromResources<OlympusScriptaleObject>(olympusPath, true);
    if (!olympus) {
        // Not marked done: the coins are carried over at a later load that finds the table.
        Log::Error("[Map] Missing \"" + olympusPath + "\": the Olympus coins are carried over later");
        return;
    }
    for (std::size_t k = 0; k < olympus->stages.size(); ++k) {
        const auto stage = static_cast<std::int32_t>(k);
        // A stage that already has an amount keeps it, so a repeated migration does not hand back
        // coins collected since. Otherwise the older preference is used, or the stage's coinPerDay
        // when there is none.
        if (coinRemainOlympusMode && coinRemainOlympusMode->count(stage)) continue;
        const std::string key = "OLYMPUS_MAXCOINDROP_" + std::to_string(k);
        CoinRemainOlympusMode()[stage] = engine::PlayerPrefs::GetInt(key, olympus->stages[k].coinPerDay);
    }
    // Set last, so that the early return above leaves the migration open for another run.
    isConvertData = true;
}
