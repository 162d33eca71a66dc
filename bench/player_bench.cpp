// The player's record: one full save (the JSON file with its backup, and the cloud bytes) and one
// load of a record with every unit, quest and stage filled.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "engine/core/World.h"
#include "engine/platform/FileSystem.h"
#include "game/data/DataUtility.h"
#include "game/frame/Log.h"

namespace {

std::shared_ptr<PlayerRoammingData> FullRecord() {
    auto record = std::make_shared<PlayerRoammingData>();
    record->playerName = "玩家";
    record->playerId = "0123456789abcdef0123456789abcdef";
    record->money = 987654;
    record->exp = 12345;
    record->magicBookQtt = std::vector<std::int32_t>{9, 9, 9, 9, 9, 9, 9, 9, 9};
    record->lastUnitsReleased = std::vector<std::int32_t>{3, 4, 5, 6};
    record->claimedAchievementRewards.emplace();
    record->unlockedAchievements.emplace();
    PlayerRoammingData::UnitList units;
    for (const char* name : DataUtility::DEFAULT_PLAYER_UNITS) {
        auto unit = std::make_shared<UnitRoammingData>();
        unit->prefabName = name;
        unit->isUnlocked = true;
        unit->talentLevels = std::vector<std::int32_t>{3, 3, 3};
        unit->unlockedCostumes = std::vector<std::int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        unit->SetEquipedCostume(6);
        for (int slot = 0; slot < 6; ++slot) unit->SetEnhanceSkillLevel(slot, 60);
        units.push_back(unit);
    }
    record->units = units;
    record->SevenDayReward().dayReceived = 7;
    BattleStaticsData& plays = record->Analytics().CampaignStatics();
    MapUserRomaingData& map = record->MapUserRomaingData();
    map.isConvertData = true;
    for (DifficultyType d : {DifficultyType::EASY, DifficultyType::NORMAL, DifficultyType::HARD}) {
        map.UnlockMapTo(d, 52);
        for (int stage = 0; stage <= 52; ++stage) plays.AddNumberPlay(GameModeType::Campaign, d, stage);
    }
    for (int k = 0; k < 3; ++k) map.SetCoinRemainOlympus(k, 100);
    QuestUserRoamingData& quests = record->QuestUserRoamingData();
    quests.isConvertData = true;
    for (int id = 0; id < 60; ++id) quests.GetOrCreateQuest(id).quantity = id * 10;
    EventQuestUserRoamingData& events = record->EventQuestUserRoamingData();
    events.id = 3;
    for (int day = 0; day < 7; ++day) {
        auto entry = std::make_shared<EventQuestDayUserData>();
        entry->CalculateInitQuestData(6);
        events.AddEventQuestDay(entry);
    }
    record->AdUserRoammingData();
    record->Setting();
    record->isConvertTreasureChestStarPoint = true;
    return record;
}

// Under the working folder rather than /tmp, which is often in memory: the syncs of a save are
// only real on a disk.
struct Folder {
    Folder() {
        path = std::filesystem::current_path() / ("hellas-player-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        engine::FileSystem::SetDataFolder(path.string());
        Log::isShowLog = false;
    }
    ~Folder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
        engine::FileSystem::SetDataFolder({});
    }
    std::filesystem::path path;
};

// A whole save waited for: serializing, the backup, the write and its two syncs. This is what
// the frame paid when the disk work was its own.
// Goal: under 1 ms.
void BM_SaveFullRecordWaited(benchmark::State& state) {
    engine::World world;
    Folder folder;
    DataUtility::SyncRoammingData(FullRecord());
    DataUtility::SaveRoammingData(true);
    DataUtility::FinishWrites();
    for (auto _ : state) {
        if (!DataUtility::SaveRoammingData(true)) state.SkipWithError("the save failed");
        DataUtility::FinishWrites();
        if (DataUtility::LastSaveFailed()) state.SkipWithError("the write failed");
    }
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(DataUtility::RoammingDataPath()));
    state.counters["cloud_bytes"] =
        static_cast<double>(DataUtility::ObjectToByteArray(DataUtility::LoadedRoammingData()).size());
    DataUtility::Unload();
}
BENCHMARK(BM_SaveFullRecordWaited)->Unit(benchmark::kMicrosecond);

// Goal: under 0.3 ms. The frame's share of a save: the disk work is the writer thread's, which
// is waited for outside the timing so that every save finds it idle, as at the queue's 0.3 s pace.
void BM_SaveFullRecordMainThread(benchmark::State& state) {
    engine::World world;
    Folder folder;
    DataUtility::SyncRoammingData(FullRecord());
    DataUtility::SaveRoammingData(true);
    DataUtility::FinishWrites();
    for (auto _ : state) {
        if (!DataUtility::SaveRoammingData(true)) state.SkipWithError("the save failed");
        state.PauseTiming();
        DataUtility::FinishWrites();
        state.ResumeTiming();
    }
    DataUtility::Unload();
}
BENCHMARK(BM_SaveFullRecordMainThread)->Unit(benchmark::kMicrosecond);

// The save without the disk: the JSON text and the cloud bytes (the file write syncs to disk,
// whose time depends on the machine).
void BM_SerializeFullRecord(benchmark::State& state) {
    auto record = FullRecord();
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::JsonRecord::ToText(*record));
        benchmark::DoNotOptimize(DataUtility::ObjectToByteArray(record.get()));
    }
}
BENCHMARK(BM_SerializeFullRecord)->Unit(benchmark::kMicrosecond);

// The record as a JSON tree: the frame built it at each save before the writer thread took the
// text over.
void BM_JsonTreeFullRecord(benchmark::State& state) {
    auto record = FullRecord();
    for (auto _ : state) {
        engine::Json tree = engine::JsonRecord::ToJson(*record);
        benchmark::DoNotOptimize(tree);
        state.PauseTiming();
        tree = nullptr;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_JsonTreeFullRecord)->Unit(benchmark::kMicrosecond);

// The snapshot of the record the frame now takes at each save.
void BM_CopyFullRecord(benchmark::State& state) {
    auto record = FullRecord();
    for (auto _ : state) {
        auto copy = std::make_shared<PlayerRoammingData>();
        engine::CloneContext ctx;
        engine::CopyValue(*record, *copy, ctx);
        benchmark::DoNotOptimize(copy);
        state.PauseTiming();
        copy.reset();  // freed on the writer thread in the game
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyFullRecord)->Unit(benchmark::kMicrosecond);

// Goal: under 2 ms.
void BM_LoadFullRecord(benchmark::State& state) {
    engine::World world;
    Folder folder;
    DataUtility::SyncRoammingData(FullRecord());
    DataUtility::SaveRoammingData(true);
    DataUtility::FinishWrites();
    for (auto _ : state) {
        DataUtility::Unload();
        benchmark::DoNotOptimize(DataUtility::RoammingData().money);
    }
    DataUtility::Unload();
}
BENCHMARK(BM_LoadFullRecord)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
