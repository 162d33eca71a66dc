/*
 * Exercises the chest panel of the menu: how the contents are drawn from the configured tiers, how
 * they are paid and shown, and how the buttons and the camera behave around an opening. OpenPanel
 * must run first, since Serve and the slot helpers work on the panel it finds. Tests of the draw
 * call RandomTreasureItems or FillItems directly, which skips the animation. The others click the
 * buttons and step until the result shows. Chests, coins and books are read from the player
 * record.
 */
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/math/Random.h"
#include "engine/ui/Text.h"
#include "game/data/ChestConfigScriptableObject.h"
#include "game/data/DataUtility.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/frame/EventDispatcher.h"
#include "game/frame/PathObjectConstants.h"
#include "game/panels/PanelController.h"
#include "game/ui/PanelChest.h"
#include "harness/CachedAsset.h"
#include "harness/InputScript.h"
#include "harness/MenuFixture.h"

namespace {

const std::string kPanel = "ChestCanvas/PanelChest/";
const std::string kOpen = kPanel + "Button - Open";
const std::string kClaim = kPanel + "Button - Claim";
const std::string kClose = kPanel + "Button - Close";

// The maximum is left out of the draw unless it equals the minimum: 150, 151 gives exactly 150,
// and 1, 1 gives 1. Tests use such narrow ranges to get fixed amounts.
TreasureItemConfig Item(TreasureItems kind, int min, int max) {
    TreasureItemConfig i;
    i.itemType = kind;
    i.minAmount = min;
    i.maxAmount = max;
    return i;
}

// With the defaults the luck part stays out of play: a draw adds no points and the lucky chance is
// 0, so baseChance alone decides whether the tier hits.
TreasureChestConfig Tier(int baseChance, std::vector<TreasureItemConfig> items, int luckyPointAdd = 0,
                         int luckyThreshold = 1000, int luckyChance = 0) {
    TreasureChestConfig t;
    t.baseChance = baseChance;
    t.luckyPointAdd = luckyPointAdd;
    t.luckyThreshold = luckyThreshold;
    t.luckyChance = luckyChance;
    t.items = std::move(items);
    return t;
}

// Three kinds of books, one of each, so a tier can be told by what it holds.
std::vector<TreasureItemConfig> Books(TreasureItems first) {
    // Counts on the enum values being consecutive: starting at BestowOfAthena this gives that
    // book, SpellOfHera and HermesSummon.
    const int f = static_cast<int>(first);
    return {Item(first, 1, 1), Item(static_cast<TreasureItems>(f + 1), 1, 1), Item(static_cast<TreasureItems>(f + 2), 1, 1)};
}

class ChestTest : public hellas::test::MenuFixture {
protected:
    void OpenPanel() {
        OpenMenu();
        panel = FindObject<PanelChest>(true);
        ASSERT_NE(panel, nullptr);
        panel->Open();
        StepSeconds(0.5);
        ASSERT_TRUE(panel->gameObject()->activeInHierarchy());
    }
    // Gives the panel its own copy of the config with other tiers. The shared asset is not written
    // to, so the change does not reach other users of it. Needs a panel that is already open.
    void Serve(std::vector<TreasureChestConfig> tiers) {
        auto config = std::make_shared<ChestConfigScriptableObject>(*panel->chestConfig);
        config->treasureChests = std::move(tiers);
        panel->chestConfig = config;
    }
    // The slots are the even children of the group, so slot 2 is child 4.
    engine::GameObject* Slot(int i) const { return panel->itemsGroup->GetChild(static_cast<std::size_t>(i * 2)); }
    std::string SlotAmount(int i) const { return Slot(i)->Find("Text-Amount")->GetComponent<engine::Text>()->text; }
    std::string SlotIcon(int i) const {
        auto* image = Slot(i)->GetComponent<engine::Image>();
        // An empty name stands for a slot without an image or a sprite.
        return image && image->sprite ? image->sprite->name : "";
    }
    std::string OpenLabel() const { return panel->buttonOpen->GetComponentInChildren<engine::Text>(true)->text; }
    // Steps until a result is shown and its buttons are back.
    bool ReachesResult() {
        // The limit makes an opening that never ends fail the test instead of hanging it. The
        // check comes before the step, so a result already on screen returns true at once.
        for (int i = 0; i < 400; ++i) {
            if (Shown(kClaim)) return true;
            Step();
        }
        return false;
    }

    PanelChest* panel = nullptr;
};

}  // namespace

TEST_F(ChestTest, AmountsRunFromMinToOneBelowMax) {
    OpenPanel();
    struct Case {
        int min, max, lowest, highest;
    };
    // Three kinds of range: a wide one that ends at 199, an empty one that still gives its
    // minimum, and one of a single value.
    for (Case c : {Case{100, 200, 100, 199}, Case{1, 1, 1, 1}, Case{5, 6, 5, 5}}) {
        SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
        // The two books bring the tier to three different kinds, which a chest needs to be filled
        // without an error.
        Serve({Tier(100, {Item(TreasureItems::Coins, c.min, c.max), Item(TreasureItems::TheseussCourage, 1, 1),
                          Item(TreasureItems::SpellOfHera, 1, 1)})});
        std::set<int> seen;
        // Many draws are needed for the wide range, where both 100 and 199 have to turn up among a
        // hundred possible amounts.
        for (int n = 0; n < 400; ++n)
            for (const auto& [kind, amount] : panel->RandomTreasureItems())
                if (kind == TreasureItems::Coins) seen.insert(amount);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(*seen.begin(), c.lowest);
        EXPECT_EQ(*seen.rbegin(), c.highest);
    }
}

TEST_F(ChestTest, TheDrawEndsOnEveryConfiguration) {
    OpenPanel();
    struct Case {
        const char* name;
        std::vector<TreasureChestConfig> tiers;
        std::set<TreasureItems> kinds;  // what the chest holds
        bool error;
    };
    std::vector<Case> cases;
    cases.push_back({"a tier that always hits", {Tier(100, Books(TreasureItems::DeerhornsArtemis))},
                     {TreasureItems::DeerhornsArtemis, TreasureItems::TheseussCourage, TreasureItems::ArrowOfPhiloctetes},
                     false});
    // Every chance 0: the rounds run out and the first tier is taken.
    cases.push_back({"every chance 0", {Tier(0, Books(TreasureItems::BestowOfAthena)), Tier(0, Books(TreasureItems::DeerhornsArtemis))},
                     {TreasureItems::BestowOfAthena, TreasureItems::SpellOfHera, TreasureItems::HermesSummon},
                     true});
    // A chest wants three different kinds. With only two on offer the draw must still end,
    // returning those two and logging an error.
    cases.push_back({"two kinds only",
                     {Tier(100, {Item(TreasureItems::Coins, 5, 6), Item(TreasureItems::SpellOfHera, 1, 1)})},
                     {TreasureItems::Coins, TreasureItems::SpellOfHera},
                     true});
    // Coins listed twice remain one kind, so this tier too can fill only two places.
    cases.push_back({"one kind listed twice",
                     {Tier(100, {Item(TreasureItems::Coins, 5, 6), Item(TreasureItems::Coins, 7, 8),
                                 Item(TreasureItems::SpellOfHera, 1, 1)})},
                     {TreasureItems::Coins, TreasureItems::SpellOfHera},
                     true});
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Serve(c.tiers);
        // Created anew for each case after the tiers are set, so the lines it holds come from this
        // draw.
        hellas::test::LogCapture log;
        const PanelChest::Contents drawn = panel->RandomTreasureItems();
        std::set<TreasureItems> kinds;
        for (const auto& e : drawn) kinds.insert(e.first);
        // The size is checked besides the set, because a kind drawn twice would vanish in the set
        // but not in the count.
        EXPECT_EQ(drawn.size(), c.kinds.size());
        EXPECT_EQ(kinds, c.kinds);
        bool error = false;
        for (const auto& [level, line] : log.lines()) error = error || level == engine::LogLevel::Error;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(ChestTest, ANegativeLuckyPointAddRaisesThePointUntilTheLuckyChanceApplies) {
    OpenPanel();
    // The point is a static value that belongs to no single panel, so the test first makes sure
    // that it starts from zero.
    EXPECT_EQ(PanelChest::CurrentLuckyPoint, 0);
    // The rare tier is walked first but never hits below 20 points; the common one adds 10 a draw.
    Serve({Tier(0, Books(TreasureItems::BestowOfAthena), 20, 20, 100),
           Tier(100, Books(TreasureItems::DeerhornsArtemis), -10)});
    std::vector<int> points;
    std::vector<bool> rare;
    for (int n = 0; n < 4; ++n) {
        const PanelChest::Contents drawn = panel->RandomTreasureItems();
        // The two tiers share no kind, so the first item alone tells which tier hit. It may be any
        // of the three, as the order within a chest is not fixed.
        rare.push_back(!drawn.empty() && (drawn[0].first == TreasureItems::BestowOfAthena ||
                                          drawn[0].first == TreasureItems::SpellOfHera ||
                                          drawn[0].first == TreasureItems::HermesSummon));
        points.push_back(PanelChest::CurrentLuckyPoint);
    }
    // The point goes 0, 10, 20 through two common draws. At 20 it reaches the threshold of the
    // rare tier, whose lucky chance of 100 then hits and takes 20 off again. The fourth draw is
    // common once more and leaves 10.
    EXPECT_EQ(rare, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(points, (std::vector<int>{10, 20, 0, 10}));
}

TEST_F(ChestTest, FillItemsPaysShowsAndUsesOneChest) {
    Record().SetTreasureChest(2);
    Record().SetMoney(0);
    OpenPanel();
    // Taken before the draw, so the check below covers just the two books that were paid.
    const int stockBefore = Record().GetMagicBookQuantity(MagicBookType::SpellOfHera);
    // Each range holds a single amount, so whatever the order, the chest gives 150 coins, 2 books
    // and one piece.
    Serve({Tier(100, {Item(TreasureItems::Coins, 150, 151), Item(TreasureItems::SpellOfHera, 2, 3),
                      Item(TreasureItems::ArtifactAchlysBowman, 1, 1)})});
    std::vector<std::any> posts;
    EventDispatcher* bus = EventDispatcher::Instance();
    ASSERT_NE(bus, nullptr);
    // Listens until the end of the test. It is declared after posts and so destroyed before it,
    // which keeps the captured reference valid for as long as posts can arrive.
    EventConnection listen(bus, EventID::OpenChest,
                           EventCallback::Lambda(panel, &posts, [&posts](engine::Component*, const EventParam& p) { posts.push_back(p); }));
    panel->FillItems();

    EXPECT_EQ(Record().TreasureChest(), 1);
    ASSERT_EQ(posts.size(), 1u);
    // The event carries the number of chests left. The cast needs exactly this integer type and
    // throws on any other.
    EXPECT_EQ(std::any_cast<std::int32_t>(posts[0]), 1);
    EXPECT_EQ(Record().Money(), 150);
    EXPECT_EQ(Record().GetMagicBookQuantity(MagicBookType::SpellOfHera), stockBefore + 2);
    EXPECT_TRUE(Record().GetUnitData(UnitType::Bowman)->IsUnclockedCloth(TroopClothSets::Achlys));
    // Slots are filled in no fixed order, so icons and amounts are compared as multisets, which
    // also keep equal entries apart.
    std::multiset<std::string> icons, amounts;
    for (int i = 0; i < 3; ++i) {
        icons.insert(SlotIcon(i));
        amounts.insert(SlotAmount(i));
        // None of the three is a piece the player had before, so no slot is marked as owned.
        EXPECT_FALSE(Slot(i)->Find("TextOwned")->activeSelf());
    }
    EXPECT_EQ(icons, (std::multiset<std::string>{"icon_artifacts_coin", "icon_magic_new_05", "icon_artifacts_achlys_bowman"}));
    // A single piece shows no amount.
    EXPECT_EQ(amounts, (std::multiset<std::string>{"150", "2", ""}));

    // The group is up: a second call draws nothing until the result is claimed.
    panel->FillItems();
    EXPECT_EQ(Record().TreasureChest(), 1);
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(ChestTest, FillItemsRefusesWithNoChestLeft) {
    Record().SetTreasureChest(0);
    Record().SetMoney(0);
    OpenPanel();
    Serve({Tier(100, {Item(TreasureItems::Coins, 150, 151), Item(TreasureItems::SpellOfHera, 2, 3),
                      Item(TreasureItems::TheseussCourage, 1, 1)})});
    panel->FillItems();
    EXPECT_EQ(Record().TreasureChest(), 0);
    EXPECT_EQ(Record().Money(), 0);
    // The refusal comes before anything is shown, so the group stays hidden and an empty result
    // never appears.
    EXPECT_FALSE(panel->itemsGroup->activeSelf());
}

TEST_F(ChestTest, ADuplicatePiecePaysAQuarterOfTheSetPriceRoundedHalfToEven) {
    OpenPanel();
    struct Case {
        int price, coins;
    };
    // A quarter of 90 is 22.5 and goes down to 22, while a quarter of 110 is 27.5 and goes up to
    // 28: a half goes to the even neighbour. The other two prices divide evenly.
    for (Case c : {Case{90, 22}, Case{110, 28}, Case{2000, 500}, Case{0, 0}}) {
        SCOPED_TRACE("price " + std::to_string(c.price));
        auto equipment = std::make_shared<GodEquipmentScriptableObject>();
        GodEquipmentItemByType demeter;
        demeter.price = c.price;
        demeter.equipment = TroopClothSets::Demeter;
        equipment->equipmentSets.push_back(demeter);
        // Put in the cache under the path of the equipment data, so the panel finds this price
        // instead of the shipped one.
        hellas::test::ServeCached(PathObjectConstants::GetGodEquipmentData(), equipment);
        // The hoplite owns the piece before the draw, which is what makes the one in the chest a
        // duplicate.
        Record().GetUnitData(UnitType::Hoplite)->GotCloth(TroopClothSets::Demeter);
        Record().SetMoney(0);
        Record().SetTreasureChest(1);
        Serve({Tier(100, {Item(TreasureItems::ArtifactDemeterHoplite, 1, 1), Item(TreasureItems::SpellOfHera, 1, 1),
                          Item(TreasureItems::TheseussCourage, 1, 1)})});
        // The result of the previous case is still up, and FillItems draws nothing while the group
        // is active, so it is hidden by hand.
        panel->itemsGroup->SetActive(false);
        panel->FillItems();
        EXPECT_EQ(Record().Money(), c.coins);
        // The tier holds no coins, so the coin icon can only come from the duplicate. Its slot is
        // searched for because the order varies.
        int slot = 0;
        while (slot < 3 && SlotIcon(slot) != "icon_artifacts_coin") ++slot;
        ASSERT_LT(slot, 3) << "the duplicate shows the coin icon";
        EXPECT_EQ(SlotAmount(slot), std::to_string(c.coins));
    }
}

TEST_F(ChestTest, OpeningTheLastChestGreysTheOpenButtonAndClaimGoesBack) {
    Record().SetTreasureChest(1);
    OpenPanel();
    hellas::test::InputScript input(world(), fixedDt);
    EXPECT_EQ(OpenLabel(), "OPEN CHEST");
    EXPECT_TRUE(panel->buttonOpen->interactable());
    ASSERT_TRUE(input.Click(kOpen));
    // The close button goes away as soon as the opening starts, so the panel cannot be left that
    // way halfway through.
    EXPECT_FALSE(Shown(kClose));
    ASSERT_TRUE(ReachesResult());
    EXPECT_TRUE(Shown(kPanel + "Items/Slot 0"));
    EXPECT_TRUE(Shown(kPanel + "BgOpenChest"));
    EXPECT_EQ(OpenLabel(), "OPEN NEXT");
    EXPECT_EQ(Record().TreasureChest(), 0);
    // The open button is looked at a moment after the result appears, not in the same step.
    StepSeconds(0.1);
    EXPECT_FALSE(panel->buttonOpen->interactable());

    ASSERT_TRUE(input.Click(kClaim));
    StepSeconds(0.5);
    EXPECT_FALSE(Shown(kClaim));
    EXPECT_TRUE(Shown(kClose));
    EXPECT_TRUE(Shown(kOpen));
    EXPECT_FALSE(Shown(kPanel + "Items"));
    EXPECT_EQ(OpenLabel(), "OPEN CHEST");
    // The label is back to its first text, but with no chest left the button stays disabled.
    EXPECT_FALSE(panel->buttonOpen->interactable());
    // The background that the opening faded in has to be fully transparent again.
    EXPECT_FLOAT_EQ(panel->contextCam->backgroundColor.a, 0.0f);
}

TEST_F(ChestTest, OpenNextOpensTheNextChestAtOnce) {
    Record().SetTreasureChest(2);
    OpenPanel();
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kOpen));
    ASSERT_TRUE(ReachesResult());
    EXPECT_EQ(Record().TreasureChest(), 1);
    ASSERT_TRUE(input.Click(kOpen));
    // The old result must be gone at once. If its claim button stayed up, ReachesResult would
    // return on the first chest's result and prove nothing about the second.
    EXPECT_FALSE(Shown(kClaim));
    ASSERT_TRUE(ReachesResult());
    EXPECT_EQ(Record().TreasureChest(), 0);
}

TEST_F(ChestTest, APanelClosedDuringAnOpeningComesBackWithItsButtons) {
    Record().SetTreasureChest(3);
    // Two openings are cut short below, so three chests leave at least one in any case and the
    // open button must come back enabled.
    OpenPanel();
    hellas::test::InputScript input(world(), fixedDt);
    for (double when : {0.3, 1.2}) {  // during the shake, and once the camera has moved in
        SCOPED_TRACE("closed after " + std::to_string(when) + " s");
        ASSERT_TRUE(input.Click(kOpen));
        StepSeconds(when);
        ASSERT_FALSE(Shown(kClose));
        // The panel is switched off directly, since its close button is hidden during an opening.
        panel->SetActive(false);
        Step();
        panel->Open();
        StepSeconds(0.5);
        EXPECT_TRUE(Shown(kClose));
        EXPECT_TRUE(Shown(kOpen));
        EXPECT_FALSE(Shown(kClaim));
        EXPECT_FALSE(Shown(kPanel + "Items"));
        EXPECT_FALSE(Shown(kPanel + "BgOpenChest"));
        EXPECT_EQ(OpenLabel(), "OPEN CHEST");
        EXPECT_FLOAT_EQ(panel->contextCam->backgroundColor.a, 0.0f);
        // The camera was moved by the opening, so it has to be back at its stored position and not
        // wherever the closing caught it.
        EXPECT_LT(engine::Vector3::Distance(panel->contextCam->transform().localPosition(), panel->defaultCamPos), 1e-4f);
        // Child 1 of the chest is the lid. Its rotation is compared as an angle to the closed
        // pose, with a small tolerance.
        engine::GameObject* lid = panel->chestObject->GetChild(1);
        EXPECT_NEAR(engine::Quaternion::Angle(lid->transform().localRotation(), engine::Quaternion::identity), 0.0f, 0.01f);
        EXPECT_TRUE(panel->buttonOpen->interactable());
    }
}

TEST_F(ChestTest, TheCloseButtonClosesThePanelAndItsScene) {
    Record().SetTreasureChest(1);
    OpenPanel();
    EXPECT_TRUE(panel->contextParent->activeSelf());
    hellas::test::InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(kClose));
    StepSeconds(0.5);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // The chest and its camera sit under an object of their own, apart from the panel, so it has
    // to be switched off as well.
    EXPECT_FALSE(panel->contextParent->activeSelf());
}
