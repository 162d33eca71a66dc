/*
 * Checks the lookups that turn an item type, id, troop set or campaign stage into an asset path,
 * and the predicates that sort quest target values into groups. Paths are compared with literal
 * strings, so a renamed asset must change here too. Unknown ids and difficulties give an empty
 * string; item types without an icon also log the type.
 */
#include <gtest/gtest.h>

#include "game/frame/ConfigConstants.h"
#include "game/frame/Log.h"
#include "game/frame/PathObjectConstants.h"
#include "harness/EngineFixture.h"

namespace {

struct IconCase {
    ItemType type;
    int id;
    const char* small;
    const char* icon;
};

class PathObjectConstantsTest : public ::testing::TestWithParam<IconCase> {};

TEST_P(PathObjectConstantsTest, IconsByItemType) {
    const IconCase& c = GetParam();
    // An unnamed local struct with just type and id is enough: the lookups accept it without
    // knowing any particular item class.
    struct {
        ItemType type;
        int id;
    } item{c.type, c.id};
    EXPECT_EQ(PathObjectConstants::SmallIcon(item), c.small);
    EXPECT_EQ(PathObjectConstants::Icon(item), c.icon);
}

// Magic book small icons count from 1 in two digits while the large ones count from 0, so id 8
// pairs icon_magic_new_09 with item_magic_8.
INSTANTIATE_TEST_SUITE_P(
    Items, PathObjectConstantsTest,
    ::testing::Values(IconCase{ItemType::Coin, 0, "SmallIcons/icon_coin_03", "Icons/icon_artifacts_coin"},
                      IconCase{ItemType::Exp, 0, "SmallIcons/icon_exp_03", "Icons/icon_exp"},
                      IconCase{ItemType::MagicBook, 0, "SmallIcons/icon_magic_new_01", "Icons/magic_book/item_magic_0"},
                      IconCase{ItemType::MagicBook, 8, "SmallIcons/icon_magic_new_09", "Icons/magic_book/item_magic_8"},
                      IconCase{ItemType::TreaSureChest, 0, "Icons/icon_reward_chest", "Icons/icon_reward_chest"},
                      IconCase{ItemType::CampaignStar, 0, "SmallIcons/campaign_star", "SmallIcons/campaign_star"}));

// The stage number is padded to two digits: 7 becomes 07, while 52 stays as it is.
TEST(PathObjectConstants, CampaignStagePaths) {
    EXPECT_EQ(PathObjectConstants::GetCampaignStage(DifficultyType::HARD, 7), "StageScenarios/Hard/StageScenario_07_hard");
    EXPECT_EQ(PathObjectConstants::GetCampaignStage(DifficultyType::EASY, 0), "StageScenarios/Easy/StageScenario_00_easy");
    EXPECT_EQ(PathObjectConstants::GetCampaignStage(DifficultyType::NORMAL, 52),
              "StageScenarios/Normal/StageScenario_52_normal");
    EXPECT_EQ(PathObjectConstants::GetCampaignStage(DifficultyType::NONE, 7), "");
    EXPECT_EQ(PathObjectConstants::GetCampaignStage(static_cast<DifficultyType>(3), 7), "");
}

TEST(PathObjectConstants, ArtifactIconRule) {
    hellas::test::LogCapture log;
    EXPECT_EQ(PathObjectConstants::Icon(ItemType::Artifact, 0), "Icons/icon_artifacts/icon_artifacts_demeter_hunter");
    EXPECT_EQ(PathObjectConstants::Icon(ItemType::Artifact, 29), "Icons/icon_artifacts/icon_artifacts_hades_cyclops");
    EXPECT_EQ(PathObjectConstants::Icon(ItemType::Artifact, 36), "Icons/icon_artifacts/icon_artifacts_china_hunter");
    EXPECT_EQ(PathObjectConstants::Icon(ItemType::Artifact, 65), "Icons/icon_artifacts/icon_artifacts_joanofarc_cyclops");
    // Ids have gaps: 29 and 36 resolve, 30, 33 and 35 between them do not. A bad id stays silent,
    // unlike a type without icons.
    for (int id : {30, 33, 35, 66, -1}) EXPECT_EQ(PathObjectConstants::Icon(ItemType::Artifact, id), "") << id;
    EXPECT_TRUE(log.lines().empty());
}

TEST(PathObjectConstants, TypesWithoutIconReportTheType) {
    Log::isShowLog = true;
    hellas::test::LogCapture log;
    EXPECT_EQ(PathObjectConstants::SmallIcon(ItemType::Artifact, 3), "");
    EXPECT_EQ(PathObjectConstants::Icon(ItemType::GiftCode, 0), "");
    EXPECT_TRUE(log.Contains("[Path] Path not implement: Artifact"));
    EXPECT_TRUE(log.Contains("[Path] Path not implement: GiftCode"));
    EXPECT_EQ(PathObjectConstants::FullEquipArtifactIcon(TroopClothSets::Roman), "FullArtifactIcons/FullArtifactIcons_9");
    EXPECT_EQ(PathObjectConstants::NameIcon(ItemType::Coin), "icon_artifacts_coin");
    EXPECT_EQ(PathObjectConstants::NameIcon(ItemType::Exp), "");
    EXPECT_EQ(PathObjectConstants::GetUnit("Hunter"), "UnitsPrefabs/Hunter");
}

TEST(ConfigConstants, QuestTargetRanges) {
    auto t = [](int v) { return static_cast<QuestTargetType>(v); };
    // The sweep covers values on both sides of each inclusive range, so an off-by-one shows: 33 is
    // still an artifact, 34 already a magic book.
    for (int v = 0; v < 50; ++v) {
        EXPECT_EQ(ConfigConstants::IsTroop(t(v)), v >= 2 && v <= 8) << v;
        EXPECT_EQ(ConfigConstants::IsArtifact(t(v)), (v >= 18 && v <= 22) || (v >= 29 && v <= 33)) << v;
        EXPECT_EQ(ConfigConstants::IsMagicBookType(t(v)), v >= 34 && v <= 40) << v;
    }
}

}  // namespace
