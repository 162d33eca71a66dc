/*
 * Checks the byte form of a whole player record. One test sends a filled record through
 * ObjectToByteArray and ByteArrayToObject and compares the two ends; the other gives damaged
 * versions of the same bytes to SyncRoammingDataFromBytes and expects the local record to stay as
 * it was until the intact bytes arrive. Both build their input with FullRecord, so a member added
 * to the record should be filled there to be covered.
 */
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

class CloudBytesTest : public hellas::test::PlayerDataFixture {
protected:
    // A record with every kind of member filled, the in-memory ones included.
    static std::shared_ptr<PlayerRoammingData> FullRecord() {
        auto record = std::make_shared<PlayerRoammingData>();
        record->playerName = "Ἑλένη";
        record->playerId = "token";
        record->money = 12345;
        record->exp = -7;
        record->treasureChest = 3;
        record->magicBookQtt = std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9};
        record->lastUnitsReleased = std::vector<std::int32_t>{4, 5};
        record->unlockedAchievements = std::vector<std::string>{"A", "B"};
        record->totalTimePlayed = 1234.5678;
        record->CanShowRating = true;
        PlayerRoammingData::UnitList units;
        for (const char* name : DataUtility::DEFAULT_PLAYER_UNITS) {
            auto unit = std::make_shared<UnitRoammingData>();
            unit->prefabName = name;
            unit->talentLevels = std::vector<std::int32_t>{1, 2, 3};
            unit->SetEquipedCostume(7);
            unit->unlockedCostumes = std::vector<std::int32_t>{1, 7};
            unit->SetEnhanceSkillLevel(2, 25);
            unit->mutationSpellRate = 0.25f;
            unit->ApplySkinArtifact = false;
            unit->PrefabName();
            unit->GetUnitType();
            units.push_back(unit);
        }
        // A null unit must survive as a null in its place. The round trip looks for it at index 7,
        // which holds only while DEFAULT_PLAYER_UNITS has seven names.
        units.push_back(nullptr);
        record->units = units;
        record->SevenDayReward().dayReceived = 4;
        record->SevenDayReward().FirstShowPopup = true;
        record->Analytics().CampaignStatics().AddNumberPlay(GameModeType::Campaign, DifficultyType::HARD, 9);
        // Past 32 bits, so a counter narrowed on the way would show in the JSON comparison.
        record->Analytics().numberShowInterAdComplete = 1LL << 40;
        record->Setting().musicValue = 0.4f;
        record->MapUserRomaingData().UnlockMapTo(DifficultyType::NORMAL, 12);
        record->MapUserRomaingData().SetCoinRemainOlympus(2, 80);
        record->MapUserRomaingData().MapUnlockedCurrent();
        record->QuestUserRoamingData().GetOrCreateQuest(5).complete = true;
        auto day = std::make_shared<EventQuestDayUserData>();
        day->CalculateInitQuestData(3);
        day->indexChooseItem = 1;
        record->EventQuestUserRoamingData().AddEventQuestDay(day);
        record->AdUserRoammingData().numberWatchAdPlayRemain = 2;
        return record;
    }
};

TEST_F(CloudBytesTest, BytesGiveBackAnEqualRecord) {
    auto record = FullRecord();
    const auto bytes = DataUtility::ObjectToByteArray(record.get());
    auto back = DataUtility::ByteArrayToObject<PlayerRoammingData>(bytes);
    ASSERT_TRUE(back);
    // Equal bytes alone would not reveal a member that the encoder leaves out both times, so the
    // JSON text and a few single members are compared as well.
    EXPECT_EQ(DataUtility::ObjectToByteArray(back.get()), bytes) << "every member, in-memory ones included";
    EXPECT_EQ(engine::JsonRecord::ToText(*back), engine::JsonRecord::ToText(*record));
    EXPECT_TRUE(back->CanShowRating);
    EXPECT_TRUE(back->SevenDayReward().FirstShowPopup);
    EXPECT_FALSE((*back->units)[0]->ApplySkinArtifact);
    EXPECT_EQ((*back->units)[7], nullptr);

    auto copy = record->DeepCopy();
    // FullRecord unlocks maps on NORMAL only, up to 12, so map 30 on HARD can be open in the
    // original only if the copy shares its map data.
    copy->MapUserRomaingData().UnlockMap(DifficultyType::HARD, 30);
    EXPECT_FALSE(record->MapUserRomaingData().IsUnlocked(DifficultyType::HARD, 30)) << "a deep copy shares nothing";
    // Empty input gives a null pointer, not a default record.
    EXPECT_EQ(DataUtility::ByteArrayToObject<PlayerRoammingData>({}), nullptr);
}

TEST_F(CloudBytesTest, DamagedOrForeignBytesAreRefusedAndTheLocalRecordKept) {
    MakeScene();
    PlayerRoammingData& local = DataUtility::RoammingData();
    local.SetMoney(42);
    const auto bytes = DataUtility::ObjectToByteArray(FullRecord().get());
    // Every cut short of the whole, quietly.
    Log::isShowLog = false;
    // The lengths run from 0 to one byte short of the whole, so a cut must be noticed even when
    // only the last byte is lacking.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_FALSE(DataUtility::SyncRoammingDataFromBytes(cut)) << n;
    }
    Log::isShowLog = true;
    LogCapture log;
    // The shortest cut is tried again with logging on, so that its message can be captured.
    EXPECT_FALSE(DataUtility::SyncRoammingDataFromBytes({bytes.begin(), bytes.end() - 1}));
    auto trailing = bytes;
    // Surplus input is refused too: reading has to end exactly on the last byte.
    trailing.push_back(0);
    EXPECT_FALSE(DataUtility::SyncRoammingDataFromBytes(trailing));
    auto badMagic = bytes;
    // Flipping all eight bits changes the byte whatever its value was.
    badMagic[0] ^= 0xFF;
    EXPECT_FALSE(DataUtility::SyncRoammingDataFromBytes(badMagic));
    UnitRoammingData unit;
    EXPECT_FALSE(DataUtility::SyncRoammingDataFromBytes(DataUtility::ObjectToByteArray(&unit))) << "another record type";
    EXPECT_TRUE(log.Contains("[Data] The cloud copy is refused, the local record is kept"));
    // The same address and the same 42 show that a refused copy neither replaces the record nor
    // fills part of it.
    EXPECT_EQ(&DataUtility::RoammingData(), &local);
    EXPECT_EQ(DataUtility::RoammingData().Money(), 42);

    ASSERT_TRUE(DataUtility::SyncRoammingDataFromBytes(bytes));
    EXPECT_EQ(DataUtility::RoammingData().Money(), 12345);
    EXPECT_TRUE(log.Contains("Synced player roamming data."));
    // After all the refusals and one accepted copy, exactly one entry waits in the queue.
    EXPECT_EQ(queue->PendingCount(), 1u);
}

}  // namespace
