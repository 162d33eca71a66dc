/*
 * Checks how enum members turn into text and back through ToString, TryParse, NameOf and
 * AllValues. One generic helper walks the whole table of an enum for the round trip, while the
 * other tests hold chosen spellings as literals and try values and texts that belong to no member.
 * The literals are needed because a renamed member would still pass the round trip: writing and
 * reading would change together.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/defs/ArtifactType.h"
#include "game/defs/DifficultyType.h"
#include "game/defs/GameModeType.h"
#include "game/defs/ItemType.h"
#include "game/defs/MagicBookType.h"
#include "game/defs/QuestTargetType.h"
#include "game/defs/TreasureItems.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"
#include "game/frame/EventID.h"

namespace {

// Every member reads back from its own name, and no two members share one.
template <class E>
void ExpectRoundTrip() {
    std::set<std::string> seen;
    for (E value : AllValues<E>()) {
        const std::string name = ToString(value);
        // insert reports false in second when the name is already in the set, so two members with
        // one name fail here while the walk goes on.
        EXPECT_TRUE(seen.insert(name).second) << name;
        // Must be an ASSERT, because the next line dereferences the optional. It leaves this
        // helper alone, so the enums that follow in the calling test are still checked.
        ASSERT_TRUE(TryParse<E>(name).has_value()) << name;
        EXPECT_EQ(*TryParse<E>(name), value) << name;
    }
}

TEST(EnumNamesTest, EveryTableReadsBackItsOwnNames) {
    ExpectRoundTrip<ArtifactType>();
    ExpectRoundTrip<DifficultyType>();
    ExpectRoundTrip<GameModeType>();
    ExpectRoundTrip<ItemType>();
    ExpectRoundTrip<MagicBookType>();
    ExpectRoundTrip<QuestTargetType>();
    ExpectRoundTrip<TreasureItems>();
    ExpectRoundTrip<TroopClothSets>();
    ExpectRoundTrip<UnitType>();
    ExpectRoundTrip<AllTroopName>();
    ExpectRoundTrip<EventID>();
}

// The names are what saves, resource paths, analytics and logs have always carried.
TEST(EnumNamesTest, TheWrittenNamesStayAsTheyWere) {
    EXPECT_EQ(ToString(ItemType::TreaSureChest), "TreaSureChest");
    EXPECT_EQ(ToString(ItemType::GiftCode), "GiftCode");
    EXPECT_EQ(ToString(ArtifactType::None), "None");
    EXPECT_EQ(ToString(ArtifactType::DefaultHunter), "DefaultHunter");
    EXPECT_EQ(ToString(ArtifactType::JoanofArcCyclops), "JoanofArcCyclops");
    EXPECT_EQ(ToString(TreasureItems::Coins), "Coins");
    EXPECT_EQ(ToString(TreasureItems::TheAuraOfZeus), "TheAuraOfZeus");
    EXPECT_EQ(ToString(MagicBookType::None), "None");
    EXPECT_EQ(ToString(MagicBookType::FullJoanofArc), "FullJoanofArc");
    EXPECT_EQ(ToString(TroopClothSets::JoanofArc), "JoanofArc");
    EXPECT_EQ(ToString(QuestTargetType::LevelSkillReached), "LevelSkillReached");
    EXPECT_EQ(ToString(UnitType::OstrelHorse), "OstrelHorse");
    EXPECT_EQ(ToString(AllTroopName::Persia_Woman_Hoplite), "Persia_Woman_Hoplite");
    EXPECT_EQ(ToString(DifficultyType::NONE), "NONE");
    EXPECT_EQ(ToString(GameModeType::Hell), "Hell");
    EXPECT_EQ(ToString(EventID::EventQuestComplete), "EventQuestComplete");
    // The artifact table holds one entry more than its count constant, while the treasure and
    // troop tables match theirs exactly. A new member therefore has to move the table and the
    // constant together.
    EXPECT_EQ(AllValues<ArtifactType>().size(), static_cast<std::size_t>(ArtifactTypeCount) + 1);
    EXPECT_EQ(AllValues<TreasureItems>().size(), static_cast<std::size_t>(TreasureItemsCount));
    EXPECT_EQ(AllValues<AllTroopName>().size(), static_cast<std::size_t>(AllTroopNameCount));
}

TEST(EnumNamesTest, ValuesWithoutAMemberAreWrittenAsNumbersAndNamesMustMatchExactly) {
    EXPECT_EQ(ToString(static_cast<ItemType>(5)), "5") << "the gap in the numbering";
    EXPECT_EQ(ToString(static_cast<ItemType>(42)), "42");
    EXPECT_EQ(ToString(static_cast<ArtifactType>(-2)), "-2");
    EXPECT_EQ(ToString(static_cast<EventID>(6)), "6");
    EXPECT_EQ(ToString(static_cast<DifficultyType>(3)), "3");
    // NameOf gives an empty name for a value without a member, where ToString falls back to the
    // decimal number.
    EXPECT_EQ(NameOf(static_cast<TreasureItems>(40)), "");
    EXPECT_FALSE(TryParse<ItemType>("coin").has_value()) << "case counts";
    EXPECT_FALSE(TryParse<ItemType>("").has_value());
    EXPECT_FALSE(TryParse<AllTroopName>("Hunter ").has_value());
    // A parser that took the position in the table for the value would go wrong from the gap
    // onwards.
    EXPECT_EQ(TryParse<ItemType>("CampaignStar"), ItemType::CampaignStar) << "a member after the gap";
}

}  // namespace
