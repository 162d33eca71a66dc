#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/reflect/TypeBuilder.h"
#include "game/data/CampaignRewardData.h"
#include "game/data/ISaveRoamingData.h"
#include "game/defs/DifficultyType.h"
#include "game/defs/GameModeType.h"

class PlayerRoammingData;

// Campaign progress per difficulty, the Olympus and Hell best scores and the Olympus coins still
// to collect; also the reward of a campaign win.
class MapUserRomaingData : public RoamingDataBase {
public:
    HELLAS_RECORD(MapUserRomaingData)
    static void Reflect(engine::TypeBuilder<MapUserRomaingData>& t);

    using MapList = std::vector<std::int32_t>;
    // The campaign's stages are 0 to this.
    static constexpr std::int32_t LastStage = 53;
    bool isConvertData = false;
    std::optional<MapList> easyMaps;
    std::optional<MapList> normalMaps;
    std::optional<MapList> hardMaps;
    std::int32_t bestScoreOlumpusMode = 0;
    std::int32_t bestScoreHellMode = 0;
    std::optional<std::map<std::int32_t, std::int32_t>> coinRemainOlympusMode;

    MapList& EasyMaps();
    MapList& NormalMaps();
    MapList& HardMaps();
    std::map<std::int32_t, std::int32_t>& CoinRemainOlympusMode();
    std::int32_t BestScoreOlumpusMode() const { return bestScoreOlumpusMode; }
    void SetBestScoreOlumpusMode(std::int32_t value) { bestScoreOlumpusMode = value; }
    std::int32_t BestScoreHellMode() const { return bestScoreHellMode; }
    void SetBestScoreHellMode(std::int32_t value) { bestScoreHellMode = value; }

    // The list of a difficulty; NONE reads the easy list. Any other number is reported and gets
    // a list of its own that is not kept.
    MapList& GetMap(DifficultyType difficultyType);
    void UnlockedMap(MapList* maps, std::int32_t mapId);
    void UnlockMap(DifficultyType type, std::int32_t mapId);
    void UnlockMapTo(DifficultyType type, std::int32_t mapId);
    bool IsUnlocked(DifficultyType difficultyType, std::int32_t mapId) const;
    DifficultyType GetDifficultyCurrent(std::int32_t mapId);
    // The highest stage on any list.
    std::int32_t MapUnlockedCurrent();
    // Stages won at that difficulty, the first stage not counted.
    std::int32_t GetNumberMapUnlocked(DifficultyType difficultyType) const;

    void SetCoinRemainOlympus(std::int32_t index, std::int32_t goldRemain);
    std::int32_t GetCoinRemainOlympus(std::int32_t index, std::int32_t coinDefault) const;

    CampaignRewardData GetCampaignReward(GameModeType gameMode, DifficultyType difficultyType, std::int32_t stageIndex);
    CampaignRewardData CalculateCampaignReward(GameModeType gameMode, DifficultyType difficultyType, std::int32_t stageIndex) {
        return GetCampaignReward(gameMode, difficultyType, stageIndex);
    }
    std::int32_t CalculateStarReward(GameModeType gameMode, DifficultyType difficultyType, std::int32_t stageIndex);

    // Moves the older progress (the loaded record's stage number and a few preferences) in, once.
    void RefreshData() override;
    // The same with the stage number of `owner`, the record this one belongs to.
    void Migrate(const PlayerRoammingData& owner);

private:
    // The list of a difficulty as it stands (none while it was never made); reads make nothing,
    // so the file keeps its nulls.
    const MapList* Peek(DifficultyType difficultyType) const;

    std::int32_t mapUnlockedCurrent = 0;
    bool isRefreshMapUnlockedCache = false;
    MapList scratch_;
};
