/*
 * Writes save files with extreme or out-of-range numbers, loads them through DataUtility and wins
 * one campaign battle on the resulting record. Each parameter row supplies the file text, the
 * member paths the load has to report as held, and a last check on the record. The expected
 * balances are worked out from the record as it stands after the load and before the battle, then
 * capped at the 32-bit limit. The file has to be written before the first call of RoammingData,
 * because that call loads it. The last test sends a bad record through the cloud sync instead of
 * the file and expects the same limits.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/PopupVictory.h"
#include "game/data/SavedRanges.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/PathObjectConstants.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

// The 32-bit limit is held in 64 bits so that a sum such as 2147483647 + 1 can be formed here
// without wrapping, and so that std::min gets two arguments of one type.
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr int kStage = 1;
constexpr DifficultyType kDifficulty = DifficultyType::EASY;

// A save file written by hand (or by a cheat tool), loaded, and then a won battle on stage 1:
// the battle's sums must neither wrap nor pay a negative reward, whatever the file held. The
// sanitizers of the test build stop the binary at the first overflow.
struct HostileCase {
    const char* name;
    // The JSON text goes to disk exactly as written here, so a row can hold numbers that the
    // record's own setters would not let through.
    const char* file;
    // The member the load reports and holds; none when the value is in range.
    std::vector<std::string> held;
    // Runs last, after the battle and the extra chest, so it sees final balances rather than
    // loaded ones. It may be left empty.
    std::function<void(PlayerRoammingData&)> check;
};

class HostileSaveTest : public hellas::test::PlayerDataFixture, public ::testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        // Loaded after the base SetUp, which clears the object data cache, so the stage does not
        // come from an earlier test.
        stage = BaseData::Instance().GetDataFromResources<StageScenarioScriptableObject>(
            PathObjectConstants::GetCampaignStage(kDifficulty, kStage), true);
    }
    void TearDown() override {
        // The three indices are static and outlive the scene, so they go back to -1 or the next
        // test in the process would still have a campaign stage selected.
        BattlefieldController::ModeIndex = -1;
        BattlefieldController::StageIndex = -1;
        BattlefieldController::DifficultyIndex = -1;
        PlayerDataFixture::TearDown();
    }
    // The battle's end as the campaign reaches it, with the victory popup that pays it.
    void WinTheBattle() {
        // The battle is selected through statics, which are set before the controller is added so
        // that it finds them from its first moment.
        BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
        BattlefieldController::StageIndex = kStage;
        BattlefieldController::DifficultyIndex = static_cast<int>(kDifficulty);
        engine::GameObject* hud = engine::GameObject::Create("BattleUI");
        auto* ui = hud->AddComponent<BattlefieldUIController>();
        engine::GameObject* popup = engine::GameObject::Create("PopupVictory", hud);
        popup->SetActive(false);
        ui->popupVictory.Reset(popup->AddComponent<PopupVictory>());
        auto* battle = engine::GameObject::Create("BattlefieldController")->AddComponent<BattlefieldController>();
        // The controller needs its UI, and through it the popup, as well as the stage before
        // ShowFinishResult is called: the result is shown through the one and paid from the other.
        battle->uiController.Reset(ui);
        battle->SetStageData(stage);
        battle->ShowFinishResult(true);
        // Long past the moment the win is paid.
        StepSeconds(3.0);
    }
    // Widened to 64 bits so the caller can add one play to a counter that already stands at the
    // 32-bit limit.
    std::int64_t Plays(PlayerRoammingData& record) {
        return record.Analytics().CampaignStatics().GetNumberPlay(GameModeType::Campaign, kDifficulty, kStage);
    }

    std::shared_ptr<StageScenarioScriptableObject> stage;
};

TEST_P(HostileSaveTest, AWonBattleOverItPaysWithinTheLimits) {
    const HostileCase& c = GetParam();
    ASSERT_TRUE(stage);
    WriteSave(c.file);
    LogCapture log;
    PlayerRoammingData& record = DataUtility::RoammingData();
    // The vectors are compared whole, so the order and the number of reports count too: the
    // NegativeMoney row needs "money" before "exp", and a row with an empty list needs no report
    // at all.
    EXPECT_EQ(DataUtility::ResetMemberPaths(), c.held);
    for (const std::string& member : c.held) {
        EXPECT_TRUE(log.Contains("[Data] A saved value cannot be read and is reset: " + SavePath() + ": " + member + ": "))
            << member;
        EXPECT_EQ(DataUtility::SaveFileProblem(), DataUtility::LoadProblem::ResetMembers);
        // The copy must equal the original text, including the bad values, because the record in
        // memory already has them replaced.
        EXPECT_EQ(ReadText(DataUtility::DamagedFilePath()), c.file) << "the file as it was is kept";
    }

    const std::int64_t money = record.Money(), exp = record.Exp(), stars = record.TreasureChestStarPoint();
    const std::int64_t plays = Plays(record);
    // Asked before the win, since the reward depends on the plays so far and the win adds one.
    // With the counter at 2147483647 the gold share rounds to 0, which is why the PlaysAtTheLimit
    // row ends with no money.
    const CampaignRewardData reward =
        record.MapUserRomaingData().GetCampaignReward(GameModeType::Campaign, kDifficulty, kStage);
    EXPECT_GE(reward.Gold, 0);
    EXPECT_GE(reward.Exp, 0);
    EXPECT_GE(reward.Star, 0);
    WinTheBattle();
    // With money at 2147483647 a reward of any size leaves it there. With money held from
    // -2147483648 to 0 the balance becomes exactly the reward.
    EXPECT_EQ(record.Money(), std::min(kMax, money + reward.Gold));
    EXPECT_EQ(record.Exp(), std::min(kMax, exp + reward.Exp));
    EXPECT_EQ(record.TreasureChestStarPoint(), std::min(kMax, stars + reward.Star));
    // A count of -1 is held to 0 on load, so one win makes it 1; a count at the limit stays where
    // it is.
    EXPECT_EQ(Plays(record), std::min(kMax, plays + 1));
    // An endless battle's chest on the same record.
    const std::int64_t chests = record.TreasureChest();
    record.AddTreasureChest(1);
    EXPECT_EQ(record.TreasureChest(), std::min(kMax, chests + 1));
    if (c.check) c.check(record);
}

// Each play of the stage shares its coins out: at the counter's limit there is nothing left,
// while a count below zero is no play at all.
INSTANTIATE_TEST_SUITE_P(
    Files, HostileSaveTest,
    ::testing::Values(
        HostileCase{"MoneyAtTheLimit", R"({"money":2147483647})", {},
                    [](PlayerRoammingData& r) { EXPECT_EQ(r.Money(), kMax); }},
        HostileCase{"ExpAtTheLimit", R"({"exp":2147483647})", {}, [](PlayerRoammingData& r) { EXPECT_EQ(r.Exp(), kMax); }},
        HostileCase{"ChestStarsAtTheLimit", R"({"04":2147483647,"05":true})", {},
                    [](PlayerRoammingData& r) { EXPECT_EQ(r.TreasureChestStarPoint(), kMax); }},
        HostileCase{"ChestsAtTheLimit", R"({"treasureChest":2147483647})", {},
                    [](PlayerRoammingData& r) { EXPECT_EQ(r.TreasureChest(), kMax); }},
        HostileCase{"PlaysAtTheLimit", R"({"02":{"00":{"01":{"1":2147483647}}}})", {},
                    [](PlayerRoammingData& r) { EXPECT_EQ(r.Money(), 0); }},
        HostileCase{"PlaysMinusOne", R"({"02":{"00":{"01":{"1":-1}}}})", {"02.00.01.1"},
                    [](PlayerRoammingData& r) { EXPECT_GT(r.Money(), 0); }},
        HostileCase{"PlaysMinusTwo", R"({"money":150,"02":{"00":{"01":{"1":-2}}}})", {"02.00.01.1"},
                    [](PlayerRoammingData& r) { EXPECT_GT(r.Money(), 150); }},
        HostileCase{"NegativeMoney", R"({"money":-2147483648,"exp":-5})", {"money", "exp"},
                    [](PlayerRoammingData& r) { EXPECT_GT(r.Money(), 0); }},
        HostileCase{"NegativeStarsAndBooks", R"({"04":-3,"05":true,"magicBookQtt":[1,-7]})", {"04", "magicBookQtt[1]"},
                    [](PlayerRoammingData& r) { EXPECT_EQ(r.GetMagicBookQuantity(static_cast<MagicBookType>(1)), 0); }},
        HostileCase{"TalentAndSkillLevels",
                    R"({"units":[{"prefabName":"Hunter","talentLevels":[-1000,2],"00":[9999,-1,30]}]})",
                    {"units[0].talentLevels[0]", "units[0].00[0]", "units[0].00[1]"},
                    [](PlayerRoammingData& r) {
                        // Only the element out of range changes: -1000 becomes 0 while the 2
                        // beside it is kept, and the list keeps its length.
                        EXPECT_EQ(*r.units->at(0)->talentLevels, (std::vector<std::int32_t>{0, 2}));
                        // Here both ends of the range show: 9999 comes down to 60, -1 comes up to
                        // 0, and 30 is left alone.
                        EXPECT_EQ(r.units->at(0)->EnhanceSkillLevels(), (std::vector<std::int32_t>{60, 0, 30}));
                    }},
        HostileCase{"CountersAndClock",
                    R"({"02":{"01":-9223372036854775808,"02":9223372036854775807},"06":{"04":-1,"05":-1,"06":{"0":-5}}})",
                    {"02.01", "02.02", "06.04", "06.05", "06.06.0"},
                    [](PlayerRoammingData& r) {
                        // The largest 64-bit number in the file is cut to the 32-bit limit, not
                        // wrapped to a negative or dropped to 0.
                        EXPECT_EQ(r.Analytics().NumberShowRewardAdComplete(), kMax);
                        // The second argument is the answer for a mode without an entry. Getting 0
                        // and not 7 shows that the entry with -5 was kept and held to 0, not
                        // removed.
                        EXPECT_EQ(r.MapUserRomaingData().GetCoinRemainOlympus(0, 7), 0);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

// The cloud copy is a save too: it is held to the same ranges before it is taken over.
TEST_F(HostileSaveTest, TheCloudCopyIsHeldToTheSameRanges) {
    // This is a TEST_F on a fixture that also serves TEST_P, so GetParam has no value here and
    // must not be called.
    PlayerRoammingData hostile;
    // Written straight into the member, so no setter can correct the value before it is turned
    // into bytes.
    hostile.money = -40;
    hostile.Analytics().CampaignStatics().EasyBattleStatics()[kStage] = -1;
    LogCapture log;
    // The bytes still carry -40, as the log line expected below shows by quoting it; the value is
    // held on the way in, not on the way out.
    ASSERT_TRUE(DataUtility::SyncRoammingDataFromBytes(DataUtility::ObjectToByteArray(&hostile)));
    PlayerRoammingData& record = DataUtility::RoammingData();
    EXPECT_EQ(record.Money(), 0);
    EXPECT_EQ(Plays(record), 0);
    EXPECT_TRUE(log.Contains("[Data] A value of the cloud copy is out of range: the cloud copy: money: -40 is below 0, held to 0"));
}

}  // namespace
