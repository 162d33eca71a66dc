/*
 * Grants, spends and refuses items on a loaded player record and checks the balances, the log and
 * the save queue afterwards, then covers weighted draws and the conditions for opening a promo
 * offer. RewardsTest loads the record in SetUp and empties the queue, so a pending save counted
 * later was asked for by the test itself. The expected numbers start from a new player's record:
 * 100 coins, nine book slots and one book in slot 0. Grants go through DataUtility::AddData, which
 * takes an item or a list, a source for analytics and whether to save. Outside items are checked
 * before anything is paid, while balances that reach a limit stop there and the rest of the grant
 * goes on.
 */
#include <functional>
#include <limits>

#include "engine/math/Random.h"
#include "game/online/PopupPromoItem.h"
#include "game/online/PopupPromoService.h"
#include "game/player/PlayerDataFixture.h"

namespace {

using hellas::test::LogCapture;

class RewardsTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        MakeScene();
        record = &DataUtility::RoammingData();
        // Emptied after the load, so that anything the load itself queued does not show up in the
        // PendingCount checks.
        queue->ClearStack();
    }
    PlayerRoammingData* record = nullptr;
};

struct GrantCase {
    const char* name;
    BaseItem item;
    // These are the full balances after the grant, not the changes. bookIndex picks the one book
    // slot that is compared.
    int money, exp, chests, starPoints, bookIndex, books;
};

class GrantTest : public RewardsTest, public ::testing::WithParamInterface<GrantCase> {};

TEST_P(GrantTest, ChangesTheRecordByKind) {
    const GrantCase& c = GetParam();
    // No source and no save, so the row sees nothing but the change to the record.
    DataUtility::AddData(c.item, std::nullopt, false);
    EXPECT_EQ(record->Money(), c.money);
    EXPECT_EQ(record->Exp(), c.exp);
    EXPECT_EQ(record->TreasureChest(), c.chests);
    EXPECT_EQ(record->TreasureChestStarPoint(), c.starPoints);
    EXPECT_EQ(record->GetMagicBookQuantity(static_cast<MagicBookType>(c.bookIndex)), c.books);
    EXPECT_EQ(queue->PendingCount(), 0u) << "no save unless asked";
}

// The coin row's id 7 plays no part: 100 + 50 gives 150. Spending 130 of 100 stops at 0. Four
// books on top of the one in... slot 1 give 5. A book with id -1 is accepted and changes nothing,
// whereas -2 is refused further down.
INSTANTIATE_TEST_SUITE_P(
    Kinds, GrantTest,
    ::testing::Values(GrantCase{"Coin", BaseItem(7, 50, ItemType::Coin), 150, 0, 0, 0, 0, 1},
                      GrantCase{"CoinSpendBeyondTheBalance", BaseItem(0, -130, ItemType::Coin), 0, 0, 0, 0, 0, 1},
                      GrantCase{"Exp", BaseItem(0, 20, ItemType::Exp), 100, 20, 0, 0, 0, 1},
                      GrantCase{"Book", BaseItem(MagicBookType::TheseussCourage, 4), 100, 0, 0, 0, 1, 5},
                      GrantCase{"LastBook", BaseItem(MagicBookType::TheAuraOfZeus, 2), 100, 0, 0, 0, 8, 2},
                      GrantCase{"Chest", BaseItem(0, 2, ItemType::TreaSureChest), 100, 0, 2, 0, 0, 1},
                      GrantCase{"Stars", BaseItem(0, 6, ItemType::CampaignStar), 100, 0, 0, 6, 0, 1},
                      GrantCase{"NegativeBookIsNoBook", BaseItem(-1, 3, ItemType::MagicBook), 100, 0, 0, 0, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, AListReportsEachItemWithItsSourceAndSavesOnce) {
    // Stores the events in the order they arrive. std::any_cast throws if the payload is not an
    // std::int32_t, so the handlers also fix the payload's type for other listeners.
    struct Heard : engine::Component {
        std::vector<std::pair<EventID, int>> events;
        void Money(engine::Component*, const EventParam& p) { events.emplace_back(EventID::UpdateMoney, std::any_cast<std::int32_t>(p)); }
        void Exp(engine::Component*, const EventParam& p) { events.emplace_back(EventID::UpdateExp, std::any_cast<std::int32_t>(p)); }
    };
    auto* heard = engine::GameObject::Create("Heard")->AddComponent<Heard>();
    bus->RegisterListener(EventID::UpdateMoney, EventCallback::Bind(heard, &Heard::Money));
    bus->RegisterListener(EventID::UpdateExp, EventCallback::Bind(heard, &Heard::Exp));
    LogCapture log;
    const std::vector<BaseItem> rewards = {BaseItem(0, 100, ItemType::Coin), BaseItem(0, 50, ItemType::Exp)};
    DataUtility::AddData(rewards, "home", true);
    EXPECT_TRUE(log.Contains("[Analytics] Event earn_currency source=home currency=金币 value=100"));
    EXPECT_TRUE(log.Contains("[Analytics] Event earn_currency source=home currency=exp value=50"));
    // The events carry the new balance, 100 + 100 = 200, while the analytics lines above carry
    // only the amount that was added.
    EXPECT_EQ(heard->events, (std::vector<std::pair<EventID, int>>{{EventID::UpdateMoney, 200}, {EventID::UpdateExp, 50}}));
    // Two items but one save: the list queues it once after paying, not once per item.
    EXPECT_EQ(queue->PendingCount(), 1u);
    // A change outside any grant has to be logged with an empty source, otherwise later coins
    // would be credited to "home".
    record->SetMoney(record->Money() + 1);
    EXPECT_TRUE(log.Contains("[Analytics] Event earn_currency source= currency=金币 value=1")) << "the source stays with its grant";
}

struct RefusedCase {
    const char* name;
    BaseItem item;
    const char* named;  // how the error names the item
};

class RefusedGrantTest : public RewardsTest, public ::testing::WithParamInterface<RefusedCase> {};

// Rewards also come from server answers, gift codes and remote offers: an id or a count the game
// does not have is refused before it touches the record.
TEST_P(RefusedGrantTest, LeavesTheRecordAsItWas) {
    const RefusedCase& c = GetParam();
    // Balances other than 0 make sure that a refused grant which cleared or lowered something
    // would be noticed.
    record->exp = 1;
    record->treasureChest = 5;
    record->SetTreasureChestStarPoint(7);
    // The whole record is compared as text, so a change to any saved member fails the test, not
    // only one to the balances named above.
    const std::string before = engine::JsonRecord::ToText(*record);
    LogCapture log;
    DataUtility::AddData(c.item, "gift_code", true);
    EXPECT_TRUE(log.Contains(std::string("[Data] Reward refused, ") + c.named)) << c.named;
    EXPECT_EQ(engine::JsonRecord::ToText(*record), before);
    // The stock is a list indexed by book id. Accepting an id of 2000000000 would have meant
    // growing it to that size.
    EXPECT_EQ(record->magicBookQtt->size(), 9u);
    EXPECT_EQ(queue->PendingCount(), 0u) << "nothing was paid, so nothing to save";
    // Changes the coins once more, just to produce an analytics line in which a leftover source
    // would show.
    record->SetMoney(record->Money() + 1);
    EXPECT_FALSE(log.Contains("source=gift_code")) << "a refused grant leaves no source behind";
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

// Book 19 and artifact 66 are the first ids past the end, next to clearly wrong ones. Kinds 5 and
// 42 have no name, so the log gives them as numbers.
INSTANTIATE_TEST_SUITE_P(
    OutsideTheGame, RefusedGrantTest,
    ::testing::Values(RefusedCase{"HugeBookId", BaseItem(2000000000, 1, ItemType::MagicBook), "MagicBook id 2000000000 quantity 1"},
                      RefusedCase{"BookAfterTheLast", BaseItem(19, 1, ItemType::MagicBook), "MagicBook id 19 quantity 1"},
                      RefusedCase{"NegativeBook", BaseItem(-2, 1, ItemType::MagicBook), "MagicBook id -2"},
                      RefusedCase{"ArtifactAfterTheLast", BaseItem(66, 1, ItemType::Artifact), "Artifact id 66"},
                      RefusedCase{"NegativeArtifact", BaseItem(-1, 1, ItemType::Artifact), "Artifact id -1"},
                      RefusedCase{"SkippedKind", BaseItem(0, 10, 5), "5 id 0 quantity 10"},
                      RefusedCase{"UnknownKind", BaseItem(0, 10, 42), "42 id 0 quantity 10"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, GrantsUpToTheEdgeOfWhatTheGameHas) {
    // 100 coins plus 2147483547 is exactly 2147483647: the largest grant that fits without being
    // cut.
    DataUtility::AddData(BaseItem(0, kMax - 100, ItemType::Coin), std::nullopt, false);
    EXPECT_EQ(record->Money(), kMax);
    DataUtility::AddData(BaseItem(MagicBookType::FullJoanofArc, 2), std::nullopt, false);
    // The stock grows from 9 to 19 slots, just enough to hold the last book at index 18.
    ASSERT_EQ(record->magicBookQtt->size(), 19u);
    EXPECT_EQ(record->GetMagicBookQuantity(MagicBookType::FullJoanofArc), 2);
    DataUtility::AddData(BaseItem(ArtifactType::JoanofArcHunter), std::nullopt, false);
    EXPECT_TRUE(record->IsArtifactUnlocked(ArtifactType::JoanofArcHunter));
}

TEST_F(RewardsTest, AListWithOneBadItemIsRefusedWhole) {
    LogCapture log;
    // The bad item comes last on purpose. Paying item by item would already have handed out the
    // coins and the books before reaching it.
    const std::vector<BaseItem> gift = {BaseItem(0, 500, ItemType::Coin), BaseItem(MagicBookType::SpellOfHera, 2),
                                        BaseItem(99, 1, ItemType::MagicBook)};
    DataUtility::AddData(gift, "gift_code", true);
    EXPECT_TRUE(log.Contains("[Data] Reward refused, MagicBook id 99 quantity 1"));
    EXPECT_TRUE(log.Contains("[Data] Reward list refused"));
    EXPECT_EQ(record->Money(), 100);
    EXPECT_EQ(record->GetMagicBookQuantity(MagicBookType::SpellOfHera), 0);
    EXPECT_EQ(queue->PendingCount(), 0u);

    // A cost that cannot be negated is not half paid either.
    const std::vector<BaseItem> cost = {BaseItem(0, 10, ItemType::Coin), BaseItem(0, kMin, ItemType::Exp)};
    DataUtility::AddSpentData(&cost, std::nullopt, true);
    // The same quantity as a single cost, since one item and a list are passed in through
    // different overloads.
    const BaseItem price(0, kMin, ItemType::Coin);
    DataUtility::AddSpentData(&price, std::nullopt, true);
    EXPECT_EQ(record->Money(), 100);
    EXPECT_EQ(record->Exp(), 0);
    EXPECT_TRUE(log.Contains("[Data] Cost refused, Exp id 0 quantity -2147483648"));
    EXPECT_EQ(queue->PendingCount(), 0u);
}

TEST_F(RewardsTest, TheBookStockNeverGrowsPastTheLastBook) {
    LogCapture log;
    // Calls the record directly and so bypasses the check in AddData. AddMagicBook has to keep the
    // bound itself, or the list would grow to more than a billion slots.
    record->AddMagicBook(static_cast<MagicBookType>(1 << 30), 1);
    EXPECT_EQ(record->magicBookQtt->size(), 9u);
    EXPECT_EQ(log.Count("[Data] No such magic book"), 1u);
}

struct LimitCase {
    const char* name;
    // Brings the balance to its starting value just before the grant; an empty function leaves the
    // new player's record as it is.
    std::function<void(PlayerRoammingData&)> start;
    std::vector<BaseItem> grant;
    // Returns 64 bits, so every kind of balance can be compared with the same field below.
    std::function<std::int64_t(PlayerRoammingData&)> balance;
    std::int64_t after;
};

class BalanceLimitTest : public RewardsTest, public ::testing::WithParamInterface<LimitCase> {};

// A balance at or near its limit takes the grant and stops there: the rest of the grant (a book
// beside the coins) is still paid, and no sum wraps round.
TEST_P(BalanceLimitTest, StopsAtItsLimitAndTheGrantIsPaid) {
    const LimitCase& c = GetParam();
    c.start(*record);
    std::vector<BaseItem> grant = c.grant;
    // Added behind the item that hits the limit, so the test fails if reaching the limit ends the
    // grant early.
    grant.push_back(BaseItem(MagicBookType::SpellOfHera, 1));
    DataUtility::AddData(grant, "gift_code", true);
    EXPECT_EQ(c.balance(*record), c.after);
    EXPECT_EQ(record->GetMagicBookQuantity(MagicBookType::SpellOfHera), 1);
    // A grant that was cut at the limit still counts as paid and is saved, unlike a refused one.
    EXPECT_EQ(queue->PendingCount(), 1u);
}

// Coins: 100 + (2147483647 - 99) is one too many and is cut. In two items the first leaves room
// for 100 and the second brings 200. The rows that take away start from 7 stars or one book, add
// -2147483648 and stop at 0.
INSTANTIATE_TEST_SUITE_P(
    Balances, BalanceLimitTest,
    ::testing::Values(
        LimitCase{"Coins", [](PlayerRoammingData&) {}, {BaseItem(0, kMax - 99, ItemType::Coin)},
                  [](PlayerRoammingData& r) { return r.Money(); }, kMax},
        LimitCase{"CoinsInTwoItems", [](PlayerRoammingData&) {},
                  {BaseItem(0, kMax - 200, ItemType::Coin), BaseItem(0, 200, ItemType::Coin)},
                  [](PlayerRoammingData& r) { return r.Money(); }, kMax},
        LimitCase{"CoinsAtTheLimit", [](PlayerRoammingData& r) { r.SetMoney(kMax); }, {BaseItem(0, 200, ItemType::Coin)},
                  [](PlayerRoammingData& r) { return r.Money(); }, kMax},
        LimitCase{"Exp", [](PlayerRoammingData& r) { r.SetExp(1); }, {BaseItem(0, kMax, ItemType::Exp)},
                  [](PlayerRoammingData& r) { return r.Exp(); }, kMax},
        LimitCase{"Chests", [](PlayerRoammingData& r) { r.SetTreasureChest(kMax); },
                  {BaseItem(0, 1, ItemType::TreaSureChest)}, [](PlayerRoammingData& r) { return r.TreasureChest(); }, kMax},
        LimitCase{"Stars", [](PlayerRoammingData& r) { r.SetTreasureChestStarPoint(kMax - 1); },
                  {BaseItem(0, 3, ItemType::CampaignStar)},
                  [](PlayerRoammingData& r) { return r.TreasureChestStarPoint(); }, kMax},
        LimitCase{"StarsTakenAway", [](PlayerRoammingData& r) { r.SetTreasureChestStarPoint(7); },
                  {BaseItem(0, kMin, ItemType::CampaignStar)},
                  [](PlayerRoammingData& r) { return r.TreasureChestStarPoint(); }, 0},
        LimitCase{"Books", [](PlayerRoammingData&) {}, {BaseItem(MagicBookType::TheseussCourage, kMax)},
                  [](PlayerRoammingData& r) { return r.GetMagicBookQuantity(MagicBookType::TheseussCourage); }, kMax},
        LimitCase{"BooksTakenAway", [](PlayerRoammingData&) {}, {BaseItem(MagicBookType::TheseussCourage, kMin)},
                  [](PlayerRoammingData& r) { return r.GetMagicBookQuantity(MagicBookType::TheseussCourage); }, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardsTest, ASourceGoesWithItsOwnGrantOnly) {
    LogCapture log;
    // Granting a book logs no currency, so the source is not used up by an analytics line. It
    // still has to be gone when the grant returns.
    DataUtility::AddData(BaseItem(MagicBookType::SpellOfHera, 1), "seven_reward", false);
    record->SetMoney(110);
    EXPECT_TRUE(log.Contains("source= currency=金币 value=10")) << "a book grant's source is not the next change's";
    EXPECT_FALSE(log.Contains("source=seven_reward"));
    // Setting the value it already has must not count as earning: the total below stays at the one
    // line from before.
    record->SetMoney(110);
    EXPECT_EQ(log.Count("currency=金币"), 1u) << "an unchanged value reports nothing";
    DataUtility::AddData(BaseItem(0, 3, ItemType::TreaSureChest), "seven_reward", false);
    EXPECT_TRUE(log.Contains("source=seven_reward currency=treasure_chest value=3"));
}

TEST_F(RewardsTest, KindsThatCannotBeGrantedAreReported) {
    LogCapture log;
    // GiftCode is a known kind without a way to pay it. It is logged under its own text, and
    // unlike the null calls that follow it still goes on to queue the save it asked for.
    DataUtility::AddData(BaseItem(0, 1, ItemType::GiftCode), std::nullopt, true);
    DataUtility::AddData(nullptr, std::nullopt, true);
    DataUtility::AddData(static_cast<const std::vector<BaseItem>*>(nullptr), std::nullopt, true);
    DataUtility::AddSpentData(nullptr, std::nullopt, true);
    EXPECT_TRUE(log.Contains("[Data] Reward not implement: GiftCode"));
    EXPECT_TRUE(log.Contains("[Data] Add data item null"));
    EXPECT_TRUE(log.Contains("[Data] Add data list item null"));
    EXPECT_TRUE(log.Contains("[Data] Data null"));
    EXPECT_EQ(record->Money(), 100);
    EXPECT_EQ(queue->PendingCount(), 1u) << "only the kind without a case still asks for its save";
}

TEST_F(RewardsTest, SpendingChecksAndNegatesCopies) {
    // Set on the members directly, so no event or analytics line is produced. 15 exp covers the 10
    // asked for, but 20 coins do not cover 30, so only the coins are reported as missing.
    record->money = 20;
    const std::vector<BaseItem> cost = {BaseItem(0, 10, ItemType::Exp), BaseItem(0, 30, ItemType::Coin)};
    record->exp = 15;
    // One short item is enough to make the whole list unaffordable.
    EXPECT_FALSE(DataUtility::CanSpentData(cost));
    const auto missing = DataUtility::GetNotEnoughtItems(cost);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].ItemType(), ItemType::Coin);
    // Spent all the same, it takes the balance to 0 and no further.
    DataUtility::AddSpentData(&cost, std::nullopt, false);
    EXPECT_EQ(record->Money(), 0);
    // 15 - 10 leaves 5, which the single price of 5 below takes to exactly 0.
    EXPECT_EQ(record->Exp(), 5);
    EXPECT_EQ(cost[1].quantity, 30) << "the caller's items stay as they were";
    const BaseItem price(0, 5, ItemType::Exp);
    DataUtility::AddSpentData(&price, std::nullopt, false);
    EXPECT_EQ(record->Exp(), 0);
    EXPECT_EQ(price.quantity, 5);

    LogCapture log;
    EXPECT_TRUE(DataUtility::CanSpentData(BaseItem(MagicBookType::SpellOfHera, 99)));
    EXPECT_TRUE(log.Contains("[Data] Not implement: MagicBook"));
}

TEST_F(RewardsTest, ExactlyThePriceIsPayable) {
    record->money = 30;
    record->exp = 12;
    // Having exactly the price is enough and one more is not, for both currencies. Paying it
    // leaves 0, not a leftover of 1.
    EXPECT_TRUE(DataUtility::CanSpentData(BaseItem(0, 30, ItemType::Coin)));
    EXPECT_FALSE(DataUtility::CanSpentData(BaseItem(0, 31, ItemType::Coin)));
    EXPECT_TRUE(DataUtility::CanSpentData(BaseItem(0, 12, ItemType::Exp)));
    EXPECT_FALSE(DataUtility::CanSpentData(BaseItem(0, 13, ItemType::Exp)));
    const std::vector<BaseItem> exact = {BaseItem(0, 30, ItemType::Coin), BaseItem(0, 12, ItemType::Exp)};
    EXPECT_TRUE(DataUtility::CanSpentData(exact));
    EXPECT_TRUE(DataUtility::GetNotEnoughtItems(exact).empty());
    DataUtility::AddSpentData(&exact, std::nullopt, false);
    EXPECT_EQ(record->Money(), 0);
    EXPECT_EQ(record->Exp(), 0);
}

TEST_F(RewardsTest, ARecordTakenOverIsRefreshedAndSaved) {
    // From the sync on, the record is this object. The fixture's own pointer refers to the one it
    // replaced, so the checks below use only cloud.
    auto cloud = std::make_shared<PlayerRoammingData>();
    // An older save's single highest stage. The refresh has to turn it into the easy list 0 to 4,
    // as it does for a record loaded from disk.
    cloud->unlockedMap = 4;
    cloud->money = 700;
    LogCapture log;
    DataUtility::SyncRoammingData(cloud);
    // The pointers are equal: the record is taken over itself, so a caller that keeps the shared
    // pointer shares the live record.
    EXPECT_EQ(DataUtility::LoadedRoammingData(), cloud.get());
    // An ASSERT, because the next lines follow this pointer.
    ASSERT_TRUE(cloud->mapUserRomaingData) << "the refresh makes the sub-records";
    EXPECT_TRUE(cloud->mapUserRomaingData->isConvertData);
    EXPECT_EQ(cloud->mapUserRomaingData->EasyMaps(), (std::vector<std::int32_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(cloud->setting);
    EXPECT_TRUE(cloud->adUserRoammingData);
    EXPECT_EQ(queue->PendingCount(), 1u);
    EXPECT_TRUE(log.Contains("Synced player roamming data."));
    // The coin effect of the next save is for the difference to the record it replaced.
    EXPECT_EQ(DataUtility::lastMoneyAvailable, 100);
}

TEST(GiftItemTest, TheArtifactTravelsUnderItsOwnKey) {
    GiftItem gift(3, 1, ItemType::Artifact);
    // The artifact is written under "10" and leaves the id under "00" untouched, so the text holds
    // both 3 and 14. The reverse direction below checks that id 5 and artifact 41 come back apart.
    gift.SetArtifactType(ArtifactType::ChronosBowman);
    EXPECT_EQ(engine::JsonRecord::ToText(gift), R"({"00":3,"01":1,"02":4,"10":14})");
    GiftItem back;
    engine::JsonRecord::FromText(R"({"00":5,"01":2,"02":4,"10":41})", back, "gift.json");
    EXPECT_EQ(back.ArtifactType(), ArtifactType::ChinaCyclops);
    EXPECT_EQ(back.id, 5);
    EXPECT_EQ(back.quantity, 2);
    EXPECT_EQ(back.ItemType(), ItemType::Artifact);
}

TEST_F(RewardsTest, RewardsThatWouldBeWastedCannotBePurchased) {
    // The speed-up is a single switch. Once it is on, buying it again would give nothing, so it
    // can be bought only before.
    EXPECT_TRUE(DataUtility::CanPurchase(BaseItem(ItemType::SpeedUpBattle)));
    DataUtility::AddData(BaseItem(ItemType::SpeedUpBattle), std::nullopt, false);
    EXPECT_TRUE(record->Setting().CanSpeedUpBattle());
    EXPECT_FALSE(DataUtility::CanPurchase(BaseItem(ItemType::SpeedUpBattle)));

    const BaseItem hunterPiece(ArtifactType::AchlysHunter);
    const BaseItem bowmanPiece(ArtifactType::AchlysBowman);
    EXPECT_TRUE(DataUtility::CanPurchase(hunterPiece));
    // Both pieces are new to the player. What differs is the unit: a costume is worth buying only
    // if the troop that wears it is available.
    EXPECT_FALSE(DataUtility::CanPurchase(bowmanPiece)) << "the bowman is still locked";
    DataUtility::AddData(hunterPiece, std::nullopt, false);
    EXPECT_TRUE(record->IsArtifactUnlocked(ArtifactType::AchlysHunter));
    EXPECT_EQ(record->GetUnitData(UnitType::Hunter)->EquipedCostume(), 0) << "granted, not worn";
    EXPECT_FALSE(DataUtility::CanPurchase(hunterPiece));

    // No list and an empty list both count as purchasable, as they contain nothing that would be
    // wasted.
    EXPECT_TRUE(DataUtility::CanPurchase(static_cast<const std::vector<BaseItem>*>(nullptr)));
    const std::vector<BaseItem> none;
    EXPECT_TRUE(DataUtility::CanPurchase(&none));
    // One piece the player already owns blocks the whole list, even though its coins would be
    // welcome.
    const std::vector<BaseItem> mixed = {BaseItem(0, 5, ItemType::Coin), hunterPiece};
    EXPECT_FALSE(DataUtility::CanPurchase(&mixed));
}

TEST_F(RewardsTest, GrantingTestModeSwitchesTheStartUpObject) {
    // The fixture's scene has no start-up object, and this grant acts on that object instead of
    // the record, so it is added here first.
    setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    DataUtility::AddData(BaseItem(ItemType::UnlockTest), std::nullopt, false);
    EXPECT_TRUE(setup->IsTest());
    EXPECT_TRUE(setup->ShowLog());
}

ListRandomItem Weighted(std::initializer_list<int> points) {
    ListRandomItem list;
    // The id is the position in the argument list, so an expected id in the tests names the
    // weight: in {2, 5, 3}, id 1 is the item with 5 points.
    int id = 0;
    for (int p : points) {
        RandomItem item(id++, 1, ItemType::Coin);
        item.point = p;
        list.items.push_back(item);
    }
    return list;
}

struct DrawCase {
    // The position in the draw, from 0 to 1, passed in directly so that the limits between items
    // can be hit exactly.
    float v;
    int expectedId;
};

TEST(WeightedDrawTest, TheDrawingOrderIsByPointsHighestFirst) {
    // The item with 3 of 4 points comes first and covers 0 up to 0.75; the item with 1 point takes
    // the rest. The limit itself belongs to the next item, so 0.75 already draws id 0, and 1.0
    // still finds an item.
    ListRandomItem list = Weighted({1, 3});
    for (DrawCase c : {DrawCase{0.0f, 1}, DrawCase{0.74f, 1}, DrawCase{0.75f, 0}, DrawCase{1.0f, 0}})
        EXPECT_EQ(list.DrawAt(c.v)->id, c.expectedId) << c.v;
    // After a draw, RatePercent holds where an item's share begins, not how large it is: 0 for the
    // heavier item and 0.75 for the lighter.
    EXPECT_FLOAT_EQ(list.items[1].RatePercent, 0.0f);
    EXPECT_FLOAT_EQ(list.items[0].RatePercent, 0.75f);

    // By points the order is id 1, id 2, id 0, with limits at 5/10 = 0.5 and (5 + 3)/10 = 0.8. The
    // draws sit just below and right on them.
    ListRandomItem three = Weighted({2, 5, 3});
    for (DrawCase c : {DrawCase{0.49f, 1}, DrawCase{0.5f, 2}, DrawCase{0.79f, 2}, DrawCase{0.8f, 0}})
        EXPECT_EQ(three.DrawAt(c.v)->id, c.expectedId) << c.v;
}

TEST(WeightedDrawTest, ZeroPointsReportOnceAndDrawTheLastOfTheOrder) {
    // This test runs without the fixture that switches logging on, and another test may have left
    // it off.
    Log::isShowLog = true;
    LogCapture log;
    ListRandomItem list = Weighted({0, 0, 0});
    RandomItem* first = list.DrawAt(0.3f);
    // The same pointer for every position: without any points there are no shares to fall into.
    // Three draws still leave one log line.
    EXPECT_EQ(list.DrawAt(0.0f), first);
    EXPECT_EQ(list.RandomReward(), first);
    EXPECT_EQ(log.Count("sum rate point error"), 1u);
}

TEST(WeightedDrawTest, DrawsFollowTheWeightsAndNeverExceedTheList) {
    // A fixed seed makes the 4000 draws the same on every run, so the tolerance below cannot fail
    // by chance now and then.
    engine::Random::InitState(7);
    ListRandomItem list = Weighted({1, 3});
    int heavy = 0;
    for (int i = 0; i < 4000; ++i) heavy += list.RandomReward()->id == 1 ? 1 : 0;
    // 3 of 4 points means a share of 0.75. The deviation to expect with 4000 draws is about 0.007,
    // so 0.03 leaves ample room while still catching a wrong weight.
    EXPECT_NEAR(heavy / 4000.0, 0.75, 0.03);
    // Asking for more than there is returns what the list holds: 2 here, and nothing for an empty
    // list. A single draw from an empty list gives a null pointer, which callers have to check.
    EXPECT_EQ(list.RandomRewards(5).size(), 2u);
    EXPECT_TRUE(ListRandomItem().RandomRewards(5).empty());
    EXPECT_EQ(ListRandomItem().RandomReward(), nullptr);
}

}  // namespace

namespace {

class PromoGateTest : public hellas::test::PlayerDataFixture {
protected:
    // An offer that passes every step; each case spoils one.
    static PopupPromoItem Offer(const std::string& key) {
        PopupPromoItem offer;
        // Each case uses its own key. Show counts, purchases and waiting times are kept under it,
        // so one case does not close the offer of the next.
        offer.PopupKey = key;
        // A new item for every offer, since it is held by a shared pointer and one case changes
        // the price through it.
        offer.spendItem = std::make_shared<BaseItem>(0, 50, ItemType::Coin);
        offer.items = std::vector<BaseItem>{BaseItem(0, 500, ItemType::Coin)};
        return offer;
    }
};

TEST_F(PromoGateTest, EachStepCanCloseTheOffer) {
    MakeScene();
    EXPECT_FALSE(DataUtility::CanOpen(Offer("promo_no_setup"))) << "no version or clock to check against";
    // Created by hand with only a clock and a version, the two things the offer checks need from
    // it.
    setup = engine::GameObject::Create("GameSetup")->AddComponent<GameSetup>();
    setup->TimeLocal().Setup(kLocalNow, false, 86400);
    setup->SetGameVersion(20);
    EXPECT_TRUE(DataUtility::CanOpen(Offer("promo_open")));

    PopupPromoItem newer = Offer("promo_version");
    // One above the version 20 set above, so the offer waits for a newer game.
    newer.requireVersionCode = 21;
    EXPECT_FALSE(DataUtility::CanOpen(newer));
    PopupPromoItem evening = Offer("promo_hours");
    // The clock stands at 10:00, outside 18 to 22. With 9 to 10 further down, the current hour is
    // the end hour itself.
    evening.hourStartInDay = 18;
    evening.hourEndInDay = 22;
    EXPECT_FALSE(DataUtility::CanOpen(evening));
    evening.hourStartInDay = 9;
    evening.hourEndInDay = 10;
    EXPECT_TRUE(DataUtility::CanOpen(evening)) << "both end hours are inside";
    PopupPromoItem shown = Offer("promo_shown");
    shown.limitNumberShowPerPlay = 1;
    // One showing already reaches the limit of 1, so the count is checked before the popup would
    // be shown again.
    PopupPromoService::Instance().AddNumberShow("promo_shown");
    EXPECT_FALSE(DataUtility::CanOpen(shown));
    PopupPromoItem later = Offer("promo_later");
    // The time before which the offer stays closed is stored in PlayerPrefs under the offer's own
    // key, here an hour ahead.
    engine::PlayerPrefs::SetFloat("promo_later", static_cast<float>(setup->TimeLocal().NowInSeconds() + 3600));
    EXPECT_FALSE(DataUtility::CanOpen(later));
    PopupPromoItem free = Offer("promo_free");
    // An offer with a price of 0 is not opened, although its reward is in order.
    free.spendItem->quantity = 0;
    EXPECT_FALSE(DataUtility::CanOpen(free));
    PopupPromoItem owned = Offer("promo_owned");
    owned.items = std::vector<BaseItem>{BaseItem(ArtifactType::DemeterHunter)};
    // The record owns the piece before the check, so buying the offer would give the player
    // nothing.
    DataUtility::AddData(BaseItem(ArtifactType::DemeterHunter), std::nullopt, false);
    EXPECT_FALSE(DataUtility::CanOpen(owned));
    PopupPromoItem bought = Offer("promo_bought");
    PopupPromoService::Instance().AddPurchased("promo_bought");
    EXPECT_FALSE(DataUtility::CanOpen(bought));
    // The purchase stays on record; only this setting lets a bought offer open again.
    bought.showAfterPurchased = 1;
    EXPECT_TRUE(DataUtility::CanOpen(bought));
    PopupPromoItem unknown = Offer("promo_unknown");
    // The coins alone would pass. A single item the game cannot grant closes the offer, so the
    // player does not pay for a list that would be refused.
    unknown.items = std::vector<BaseItem>{BaseItem(0, 500, ItemType::Coin), BaseItem(99, 1, ItemType::MagicBook)};
    EXPECT_FALSE(DataUtility::CanOpen(unknown)) << "a reward the game does not have";
}

}  // namespace
