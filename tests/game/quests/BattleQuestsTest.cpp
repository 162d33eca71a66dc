/*
 * Opens a shipped campaign battle over saved quest counts from an earlier one and checks that the
 * quests built with the scene start again. The table and the old counts have to be in place before
 * the battle opens, since the quest manager takes them up while the scene starts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/BattlefieldController.h"
#include "game/data/AchievementScriptableObject.h"
#include "game/data/DataUtility.h"
#include "game/data/PlayerRoammingData.h"
#include "game/frame/PathObjectConstants.h"
#include "game/quests/QuestManager.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "harness/CachedAsset.h"
#include "harness/QuestFixture.h"
#include "harness/ShippedBattleFixture.h"

namespace hellas::test {
namespace {

using QuestsInTheShippedBattle = ShippedBattleFixture;

// The battle scene's quests are built before the battle starts, so build and kill quests count
// within this battle from 0, whatever the last battle left in their saved items.
TEST_F(QuestsInTheShippedBattle, BuildAndKillQuestsStartTheBattleFrom0) {
    auto table = std::make_shared<AchievementScriptableObject>();
    table->SetAchievements({QuestFixture::Definition(901, QuestType::Kill, QuestTargetType::Enemy, QuestTargetType::Hunter),
                            QuestFixture::Definition(902, QuestType::Build, QuestTargetType::Hunter, QuestTargetType::None,
                                                     0, 99)});
    ServeCached(PathObjectConstants::GetAchievementData(), table);
    QuestUserRoamingData& saved = DataUtility::RoammingData().QuestUserRoamingData();
    saved.GetOrCreateQuest(901).SetCount(5);
    saved.GetOrCreateQuest(902).SetCount(7);

    BattlefieldController* battle = OpenShipped(GameModeType::Campaign, 1, 1.0);
    ASSERT_NE(battle, nullptr);
    ASSERT_NE(QuestManager::Instance(), nullptr);
    EXPECT_EQ(QuestManager::Instance()->Quests().size(), 2u);
    EXPECT_EQ(saved.GetOrCreateQuest(901).Count(), 0);
    Castle* castle = battle->PlayerTeamManager->MainCastle();
    ASSERT_NE(castle, nullptr);
    // This count is compared with the castle's own hunters rather than with 0, because troops
    // present at the start may already have been counted. The saved 7 must not be added to them.
    EXPECT_EQ(saved.GetOrCreateQuest(902).Count(), castle->CountTroopsByName(AllTroopName::Hunter, false));
}

}  // namespace
}  // namespace hellas::test
