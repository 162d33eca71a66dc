// The spawn bar of the battle HUD, as the battle scene lays it out, over a fortress of the
// player's side: its buttons, costs, badges and visibility, and orders placed by real clicks.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattlefieldController.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/battle/SpawnButton.h"
#include "game/battle/SpawnUIGroup.h"
#include "game/data/DataUtility.h"
#include "game/data/GameDataUtility.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/panels/TimeRemainUI.h"
#include "game/units/Castle.h"
#include "game/units/TeamManager.h"
#include "game/units/Troop.h"
#include "harness/BattleHudFixture.h"
#include "harness/InputScript.h"
#include "harness/SideGallery.h"

namespace hellas::test {
namespace {

// Root of the paths that ButtonPath builds for clicks; it has to match the object names in the
// loaded HUD.
constexpr const char* kBar = "BattleUI/SpawnBar";

// Base of the spawn bar tests. A test first prepares the stats, the record and the stage, then
// calls StartBattle, because the bar settles its buttons when it receives its team.
class SpawnBarTest : public BattleHudFixture {
protected:
    void SetUp() override {
        BattleHudFixture::SetUp();
        // Dropping the loaded record makes each test begin with a fresh one, whatever an earlier
        // test unlocked or equipped.
        DataUtility::Unload();
        controller = AddBattlefield();
    }
    void TearDown() override {
        // The battle indices, the cached stats and the record are static and outlive the fixture,
        // so they are put back here before the base tears the world down.
        BattlefieldController::ModeIndex = BattlefieldController::StageIndex = BattlefieldController::DifficultyIndex = -1;
        for (auto& [name, saved] : savedStats) GameDataUtility::cachedDataSets[name] = saved;
        DataUtility::Unload();
        BattleHudFixture::TearDown();
    }
    void AddUnitTemplates(engine::GameObject* pool) override {
        BattleHudFixture::AddUnitTemplates(pool);
        for (const char* kind : {"Hunter", "SwordMan", "Bowman", "Hoplite", "Priest", "Cyclops"})
            MakeUnitTemplate(pool, kind);
    }

    // The kind's stats record as the bar reads it, for this test only.
    void WithHud(const std::string& templateName, std::int32_t cost, float preparing, std::int32_t slots = 1) {
        // Only the first call for a kind saves its stats. Saving again on a second call would
        // store the altered values, and TearDown would then restore those.
        if (!savedStats.count(templateName))
            savedStats[templateName] = GameDataUtility::LoadCharactersConfig(templateName);
        CharacterDataSet& set = GameDataUtility::cachedDataSets[templateName];
        // Each call starts from the saved original, so repeated calls for one kind do not pile up
        // changes.
        set = savedStats[templateName];
        set.hudStats.foodCost = cost;
        set.hudStats.preparingDuration = preparing;
        set.hudStats.populationSlots = slots;
    }
    // The saved record's unit of that kind (1 Hunter ... 6 Cyclops).
    UnitRoammingData& Unit(UnitType type) { return *(*DataUtility::RoammingData().units)[static_cast<std::size_t>(type)]; }
    // Every kind unlocked; the team knows the record's units as the battle gives them.
    void UnlockAll() {
        for (auto& u : *DataUtility::RoammingData().units) u->isUnlocked = true;
    }
    // The team gets deep copies, so later edits of the record do not reach it. Unlock kinds and
    // equip costumes first, then call this.
    void GiveTeamTheRecord() {
        std::vector<UnitRoammingData> units;
        for (auto& u : *DataUtility::RoammingData().units) units.push_back(*u->DeepCopy());
        playerSide->InitializeUnitsData(std::move(units));
    }
    // The controller takes the stage, and the returned reference lets the test go on editing it.
    // Use it only until the next WithStage or SetStageData call, which puts another stage in its
    // place.
    StageScenarioScriptableObject& WithStage() {
        auto stage = std::make_shared<StageScenarioScriptableObject>();
        StageScenarioScriptableObject& ref = *stage;
        controller->SetStageData(stage);
        return ref;
    }
    // The fortress, the HUD's bar and the bar's team, as the battle start sets them.
    SpawnUIGroup* StartBattle(std::int32_t food, bool withCastle = true) {
        // The fortress must be the side's main castle before the bar receives the team, since the
        // bar's buttons and stock depend on it.
        if (withCastle) {
            fortress = SpawnLaidOutCastle(1, 1000, {-40, 0, 0}, food);
            playerSide->SetMainCastle(fortress);
        }
        LoadBattleUI({"SpawnBar"});
        engine::GameObject* barObject = Find(kBar);
        if (!barObject) return nullptr;
        auto* bar = barObject->GetComponent<SpawnUIGroup>();
        // One step lets the freshly loaded HUD start up before it gets its team, and two more let
        // the bar build and lay out its buttons.
        Step();
        bar->SetTargetTeam(playerSide);
        Step(2);
        return bar;
    }
    // The next battle: this one's HUD gone, a new one built.
    SpawnUIGroup* NextBattle(std::int32_t food) {
        // The old HUD is destroyed at once rather than at the end of a frame, so that the path
        // lookups in StartBattle cannot find the old bar. The old fortress is only switched off.
        // The record and the side carry over, which is what the tests with a second battle rely
        // on.
        if (engine::GameObject* ui = Find("BattleUI")) engine::GameObject::DestroyImmediate(ui);
        if (fortress) fortress->gameObject()->SetActive(false);
        Step();
        return StartBattle(food);
    }
    // Button names carry the equipped set, so a Hunter with the Demeter set is found as "Button -
    // Spawn(Hunter)EQUIPED_DEMETER" and the plain path would miss it.
    std::string ButtonPath(const std::string& templateName, bool demeter = false) const {
        return std::string(kBar) + "/Button - Spawn(" + templateName + ")" + (demeter ? "EQUIPED_DEMETER" : "");
    }
    // A kind without a button counts as not shown, just like one whose button is hidden.
    bool Shown(SpawnUIGroup* bar, AllTroopName kind) const {
        SpawnButton* b = bar->Button(kind);
        return b && b->gameObject()->activeInHierarchy();
    }
    static std::string TextOf(const engine::Handle<engine::Text>& t) { return t ? t->text : "<none>"; }
    // The count label sits inside the badge object, and it is that parent which is switched on and
    // off.
    bool BadgeShown(SpawnButton* b) const { return b->textOrders && b->textOrders->gameObject()->parent()->activeSelf(); }

    BattlefieldController* controller = nullptr;
    Castle* fortress = nullptr;
    std::map<std::string, CharacterDataSet> savedStats;
};

// The costs are chosen to land on halves: 22.5 becomes 22, 31.5 becomes 32 and 40.5 becomes 40.
// Rounding halves up would give 23 and 41, and cutting them off would give 31, so either mistake
// fails at least one row. The preparation drops from 5 s to 5 x 0.8 = 4 s.
TEST_F(SpawnBarTest, TheDemeterSetTakesATenthOffTheCostHalvesToEvenAndAFifthOffThePreparation) {
    const struct {
        AllTroopName kind;
        std::int32_t cost;
        bool demeter;
        std::int32_t shownCost;
    } cases[] = {
        {AllTroopName::Hunter, 25, true, 22},    // 22.5
        {AllTroopName::SwordMan, 35, true, 32},  // 31.5
        {AllTroopName::Bowman, 45, true, 40},    // 40.5
        {AllTroopName::Hoplite, 40, true, 36},
        {AllTroopName::Priest, 25, false, 25},
    };
    UnlockAll();
    for (const auto& c : cases) {
        WithHud(ToString(c.kind), c.cost, 5.0f);
        // UnitType numbers are one above those of AllTroopName, so Hunter, 0 as a troop name, is
        // unit 1. The costume goes into the record here, before GiveTeamTheRecord copies it.
        if (c.demeter) Unit(static_cast<UnitType>(static_cast<int>(c.kind) + 1)).SetEquipedCostumeType(TroopClothSets::Demeter);
    }
    GiveTeamTheRecord();
    SpawnUIGroup* bar = StartBattle(1000);
    ASSERT_NE(bar, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        SpawnButton* b = bar->Button(c.kind);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->gameObject()->name(), "Button - Spawn(" + ToString(c.kind) + ")" + (c.demeter ? "EQUIPED_DEMETER" : ""));
        EXPECT_EQ(TextOf(b->textCost), std::to_string(c.shownCost));
        const engine::Color colour = b->textCost->color;
        // A reduced cost is drawn in the discount colour and a full one in black, both opaque.
        const engine::Color expected = c.demeter ? SpawnButton::DiscountColor : engine::Color::black;
        EXPECT_FLOAT_EQ(colour.r, expected.r);
        EXPECT_FLOAT_EQ(colour.g, expected.g);
        EXPECT_FLOAT_EQ(colour.b, expected.b);
        EXPECT_FLOAT_EQ(colour.a, 1.0f);
        EXPECT_EQ(bar->FoodCost(c.kind), c.shownCost);
        EXPECT_FLOAT_EQ(bar->PreparingDuration(c.kind), c.demeter ? 4.0f : 5.0f);
    }

    // The order placed by the discounted button pays the discounted cost and is ready in 4 s.
    InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(ButtonPath("Hunter", true)));
    // The fortress is charged the rounded cost shown on the button, not 22.5 or 25, which leaves
    // 978.
    EXPECT_EQ(fortress->ManufacturedFoods, 1000 - 22);
    // The wait ends after 6 s even if the order never finishes; the check below then fails instead
    // of the test hanging.
    const double start = engine::Time::time();
    while (fortress->QueuedOrders() > 0 && engine::Time::time() - start < 6.0) Step();
    EXPECT_NEAR(engine::Time::time() - start, 4.0, 0.1);
}

TEST_F(SpawnBarTest, AButtonCannotBePressedBelowItsCostAndTheFoodNeverShowsNegative) {
    WithHud("Hunter", 50, 1.0f);
    SpawnUIGroup* bar = StartBattle(49);
    ASSERT_NE(bar, nullptr);
    SpawnButton* hunter = bar->Button(AllTroopName::Hunter);
    ASSERT_NE(hunter, nullptr);
    EXPECT_FALSE(hunter->Enable());
    InputScript input(world(), fixedDt);
    // Click reports true because the button was found and pressed; that the press had no effect
    // shows in the empty queue and the untouched 49 food.
    ASSERT_TRUE(input.Click(ButtonPath("Hunter")));
    EXPECT_EQ(fortress->QueuedOrders(), 0u);
    EXPECT_EQ(fortress->ManufacturedFoods, 49);
    EXPECT_EQ(TextOf(bar->textFoods), "49");

    // Food equal to the cost is enough, so 49 and 50 mark both sides of the limit.
    fortress->ManufacturedFoods = 50;
    Step();
    EXPECT_TRUE(hunter->Enable());
    // A negative stock is set by hand to show that the label clamps to 0 while the button stays
    // disabled.
    fortress->ManufacturedFoods = -7;
    Step();
    EXPECT_EQ(TextOf(bar->textFoods), "0");
    EXPECT_FALSE(hunter->Enable());
}

TEST_F(SpawnBarTest, CancelRefundsEveryQueuedOrderOfTheKindAndHidesTheBadge) {
    // Ten seconds of preparation keep the orders waiting in the queue throughout the test, so that
    // no finished troop disturbs the counts.
    WithHud("Hunter", 40, 10.0f);
    WithHud("SwordMan", 60, 10.0f);
    SpawnUIGroup* bar = StartBattle(500);
    ASSERT_NE(bar, nullptr);
    SpawnButton* hunter = bar->Button(AllTroopName::Hunter);
    InputScript input(world(), fixedDt);
    // The swordsman is ordered first and so stands ahead of the hunters; cancelling hunters has to
    // pick them out by kind and leave the head of the queue alone.
    ASSERT_TRUE(input.Click(ButtonPath("SwordMan")));
    const struct {
        int clicks;
        std::string badge;
    } orders[] = {{1, "1"}, {2, "2"}, {3, "3"}};
    for (const auto& o : orders) {
        ASSERT_TRUE(input.Click(ButtonPath("Hunter")));
        input.Frames(1);
        EXPECT_EQ(TextOf(hunter->textOrders), o.badge) << o.clicks << " orders";
        EXPECT_TRUE(BadgeShown(hunter));
        EXPECT_TRUE(hunter->IsCancelable());
    }
    // Food is paid when the order is placed: 500 - 60 - 120 leaves 320.
    EXPECT_EQ(fortress->ManufacturedFoods, 500 - 60 - 3 * 40);

    // One click on cancel returns all three hunters, 3 x 40 = 120, and brings the food from 320
    // back to 440.
    ASSERT_TRUE(input.Click(ButtonPath("Hunter") + "/Button - Cancel"));
    EXPECT_EQ(fortress->ManufacturedFoods, 500 - 60) << "all three hunters refunded, the swordsman kept";
    EXPECT_EQ(fortress->SpawnOrderCounts[static_cast<int>(AllTroopName::Hunter)], 0);
    EXPECT_EQ(fortress->QueuedOrders(), 1u);
    input.Frames(1);
    EXPECT_FALSE(BadgeShown(hunter));
    EXPECT_FALSE(hunter->IsCancelable());
    EXPECT_EQ(hunter->Order(), 0);
    EXPECT_TRUE(BadgeShown(bar->Button(AllTroopName::SwordMan)));
}

// A button needs both conditions, unlocked in the record and not locked by the stage, and the
// table holds all four combinations of the two.
TEST_F(SpawnBarTest, OnlyUnlockedKindsThatTheStageAllowsShowAButtonPackedInARow) {
    const struct {
        AllTroopName kind;
        bool unlocked;
        bool lockedByStage;
        bool shown;
    } cases[] = {
        {AllTroopName::Hunter, true, false, true},    {AllTroopName::SwordMan, true, true, false},
        {AllTroopName::Bowman, false, false, false},  {AllTroopName::Hoplite, true, false, true},
        {AllTroopName::Priest, false, true, false},   {AllTroopName::Cyclops, true, false, true},
    };
    StageScenarioScriptableObject& stage = WithStage();
    for (const auto& c : cases) {
        const auto type = static_cast<UnitType>(static_cast<int>(c.kind) + 1);
        Unit(type).isUnlocked = c.unlocked;
        // The stage locks by UnitType, hence the converted value and not the troop name.
        if (c.lockedByStage) stage.lockTroops.push_back(type);
    }
    SpawnUIGroup* bar = StartBattle(1000);
    ASSERT_NE(bar, nullptr);
    // The negative start marks that no button has been seen yet, so the first shown one has
    // nothing to be measured against.
    float lastX = -1.0f;
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(bar, c.kind), c.shown) << ToString(c.kind);
        if (!c.shown) continue;
        const float x = bar->Button(c.kind)->gameObject()->GetComponent<engine::RectTransform>()->anchoredPosition().x;
        if (lastX >= 0.0f) {
            // Hunter, Hoplite and Cyclops must stand exactly one step apart although hidden kinds
            // lie between them, so a hidden kind leaves no gap.
            EXPECT_FLOAT_EQ(x - lastX, bar->buttonStep) << ToString(c.kind) << " follows the last shown";
        }
        lastX = x;
    }

    // A record too short to name a kind shows none of it.
    NextBattle(1000);
    // Four entries keep slots 0 to 3, which end with Bowman. Hoplite (4) and Cyclops (6), both
    // shown before, now lie past the end and must be treated as locked rather than read.
    DataUtility::RoammingData().units->resize(4);
    bar = NextBattle(1000);
    EXPECT_TRUE(Shown(bar, AllTroopName::Hunter));
    EXPECT_FALSE(Shown(bar, AllTroopName::Hoplite));
    EXPECT_FALSE(Shown(bar, AllTroopName::Cyclops));
}

TEST_F(SpawnBarTest, AKindUnlockedInTheRecordShowsItsButtonInTheNextBattle) {
    SpawnUIGroup* bar = StartBattle(1000);
    ASSERT_NE(bar, nullptr);
    // A freshly loaded record has Hunter unlocked and Bowman locked, which the test needs as its
    // starting point.
    EXPECT_TRUE(Shown(bar, AllTroopName::Hunter));
    EXPECT_FALSE(Shown(bar, AllTroopName::Bowman));
    // The unlock comes while the bar is already running. The step after it must change nothing,
    // because visibility is settled when the bar gets its team.
    Unit(UnitType::Bowman).isUnlocked = true;
    Step();
    EXPECT_FALSE(Shown(bar, AllTroopName::Bowman)) << "hidden kinds stay hidden for the battle";
    bar = NextBattle(1000);
    EXPECT_TRUE(Shown(bar, AllTroopName::Bowman));
    EXPECT_EQ(TextOf(bar->Button(AllTroopName::Bowman)->textName), "Bowman");
}

// Needs the end of battle: a won stage unlocks its troops in the record.
TEST_F(SpawnBarTest, AWonStageThatUnlocksTheBowmanShowsItsButtonInTheNextBattle) {
    SpawnUIGroup* bar = StartBattle(1000);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(Shown(bar, AllTroopName::Bowman));
    // Chosen once the fixture's battle has opened, so its start builds nothing over this record.
    BattlefieldController::ModeIndex = static_cast<int>(GameModeType::Campaign);
    BattlefieldController::StageIndex = 5;
    BattlefieldController::DifficultyIndex = static_cast<int>(DifficultyType::NORMAL);
    StageScenarioScriptableObject& stage = WithStage();
    stage.unlockTroops = {DefaultLockedTroops::Bowman};
    // Winning writes the stage's unlocked troops into the record. The next battle's bar reads that
    // record, so the Bowman appears without the test editing it directly.
    controller->SetCompleteGame(true);
    bar = NextBattle(1000);
    EXPECT_TRUE(Shown(bar, AllTroopName::Bowman));
}

// A limit of 90 s reads "00:01:30". A limit of 0 means no limit and hides the countdown, and so
// does having no stage at all.
TEST_F(SpawnBarTest, TheStageTimeLimitShowsAsACountdownBesideTheBar) {
    const struct {
        bool stage;
        std::int32_t limit;
        bool shown;
        std::string text;
    } cases[] = {{true, 90, true, "00:01:30"}, {true, 0, false, ""}, {false, 0, false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        if (c.stage) WithStage().limitTimeBattleSeconds = c.limit;
        else controller->SetStageData(nullptr);
        // NextBattle also serves the first round, since it skips a HUD or fortress that does not
        // exist yet.
        SpawnUIGroup* bar = NextBattle(100);
        ASSERT_NE(bar, nullptr);
        TimeRemainUI* countdown = bar->timeRemainUI.Get();
        // The countdown object must exist even when there is no limit; only its visibility differs
        // between the cases.
        ASSERT_NE(countdown, nullptr);
        EXPECT_EQ(countdown->gameObject()->activeInHierarchy(), c.shown);
        if (c.shown) {
            EXPECT_EQ(TextOf(countdown->TimeLb), c.text);
        }
    }
}

TEST_F(SpawnBarTest, FoodAndPopulationShowTheFortressStockAndTheStageLimit) {
    WithStage().limitNumberTroop = 12;
    SpawnUIGroup* bar = StartBattle(230);
    ASSERT_NE(bar, nullptr);
    // The population is set directly on the fortress and the limit comes from the stage, so 5
    // troops of 12 read "5/12" after the next step.
    fortress->PopulationCount = 5;
    Step();
    EXPECT_EQ(TextOf(bar->textFoods), "230");
    EXPECT_EQ(TextOf(bar->textPopulations), "5/12");
}

TEST_F(SpawnBarTest, WithoutAFortressTheBarHasNoButtonsAndNoStock) {
    // The food argument has no effect here, because without a castle there is nothing to hold it.
    SpawnUIGroup* bar = StartBattle(0, false);
    ASSERT_NE(bar, nullptr);
    Step(2);
    // Without a fortress the bar creates no buttons, so each lookup gives null instead of a hidden
    // button.
    for (int i = 0; i < SpawnUIGroup::KindCount; ++i) EXPECT_EQ(bar->Button(static_cast<AllTroopName>(i)), nullptr);
    EXPECT_FALSE(bar->textFoods->gameObject()->activeInHierarchy());
    EXPECT_FALSE(bar->textPopulations->gameObject()->activeInHierarchy());
}

TEST_F(SpawnBarTest, ClickingAButtonOrdersTheTroopAndItComesOutOfTheFortress) {
    WithHud("Hunter", 40, 2.0f);
    SpawnUIGroup* bar = StartBattle(100);
    ASSERT_NE(bar, nullptr);
    SpawnButton* hunter = bar->Button(AllTroopName::Hunter);
    ASSERT_NE(hunter, nullptr);
    EXPECT_NE(hunter->imageAvatar->sprite, nullptr) << "the portrait is set";
    InputScript input(world(), fixedDt);
    ASSERT_TRUE(input.Click(ButtonPath("Hunter")));
    // The cost is taken at the click, 100 - 40 = 60, while the troop joins the side only once its
    // preparation is over.
    EXPECT_EQ(fortress->ManufacturedFoods, 60);
    EXPECT_EQ(fortress->SpawnOrderCounts[static_cast<int>(AllTroopName::Hunter)], 1);
    EXPECT_TRUE(playerSide->ManagedTroops().empty());

    // Sixty frames should bring the 2 s preparation to about its middle. The wide band from 0.3 to
    // 0.7 leaves room for the frames the click itself takes. The next seventy carry it past the
    // end.
    input.Frames(60);
    EXPECT_GT(hunter->Value(), 0.3f) << "the preparation fill runs";
    EXPECT_LT(hunter->Value(), 0.7f);
    input.Frames(70);
    ASSERT_EQ(playerSide->ManagedTroops().size(), 1u);
    Troop* troop = playerSide->ManagedTroops().front().Get();
    ASSERT_NE(troop, nullptr);
    EXPECT_EQ(troop->Name(), "Hunter");
    EXPECT_LT(engine::Vector3::Distance(troop->Position(), fortress->Position()), 10.0f) << "it comes out at the gate";
    // The finished order leaves the queue, so the count falls to 0 and the badge disappears
    // without a cancel.
    EXPECT_EQ(hunter->Order(), 0);
    EXPECT_FALSE(BadgeShown(hunter));
}

// The battle scene as the game loads it: the HUD holder finds the bar, whose template button is
// hidden until the battle gives the bar its team.
class BattleSceneSpawnBarTest : public EngineFixture {};

// This loads the scene itself instead of the fixture's parts, so it catches references that the
// scene leaves unset. Each handle is checked for null before anything is read through it.
TEST_F(BattleSceneSpawnBarTest, TheHudHolderReachesTheBarAndItsTemplateStaysHidden) {
    ASSERT_TRUE(LoadScene("Battle")) << engine::SceneManager::LastError();
    Step(2);
    auto* ui = FindObject<BattlefieldUIController>();
    ASSERT_NE(ui, nullptr);
    SpawnUIGroup* bar = ui->spawnUIGroup.Get();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(bar->prototypeButton.Get(), nullptr);
    // Checking activeSelf proves that the template itself is switched off and not merely hidden by
    // an inactive parent.
    EXPECT_FALSE(bar->prototypeButton->gameObject()->activeSelf());
    // Portraits are looked up by kind, so the list needs exactly one for each.
    EXPECT_EQ(bar->charsAvatar.size(), static_cast<std::size_t>(SpawnUIGroup::KindCount));
    for (const auto& portrait : bar->charsAvatar) EXPECT_NE(portrait, nullptr);
    EXPECT_NE(bar->textFoods.Get(), nullptr);
    EXPECT_NE(bar->textPopulations.Get(), nullptr);
    ASSERT_NE(bar->timeRemainUI.Get(), nullptr);
    EXPECT_NE(bar->timeRemainUI->TimeLb.Get(), nullptr);
}

// The bar drawn by the software renderer at half the reference size, for a person to look at.
class SpawnBarRenderTest : public SpawnBarTest {
protected:
    static constexpr int kW = 960, kH = 540;
    void SetUp() override {
        // The dummy driver lets SDL run without a display. The last argument 0 keeps a driver that
        // is already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        SpawnBarTest::SetUp();
        device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
        ASSERT_NE(device, nullptr);
        engine::RenderDevice::SetCurrent(device.get());
    }
    void TearDown() override {
        // The current device is a plain pointer to the one this fixture owns, so it is cleared
        // before the device is destroyed; the other order would leave it dangling during the
        // teardown.
        engine::RenderDevice::SetCurrent(nullptr);
        device.reset();
        SpawnBarTest::TearDown();
    }
    std::unique_ptr<engine::SdlRenderDevice> device;
};

TEST_F(SpawnBarRenderTest, TheBarDrawsEveryShownKindWithItsOwnPortrait) {
    // Unlocking and equipping come before the copy to the team, and the stage limit before
    // StartBattle, so the picture shows the discount and the countdown as well.
    UnlockAll();
    Unit(UnitType::Hunter).SetEquipedCostumeType(TroopClothSets::Demeter);
    GiveTeamTheRecord();
    WithStage().limitTimeBattleSeconds = 95;
    SpawnUIGroup* bar = StartBattle(300);
    ASSERT_NE(bar, nullptr);
    InputScript input(world(), fixedDt);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(input.Click(ButtonPath("Hunter", true)));
    ASSERT_TRUE(input.Click(ButtonPath("SwordMan")));
    input.Frames(40);
    auto shot = ShootFrame(*device, "spawn_bar_gallery.png");
    ASSERT_NE(shot, nullptr);
    // Each portrait's middle shows its own picture: no two kinds look the same there.
    std::vector<std::vector<std::uint8_t>> middles;
    for (int i = 0; i < SpawnUIGroup::KindCount; ++i) {
        SpawnButton* b = bar->Button(static_cast<AllTroopName>(i));
        ASSERT_NE(b, nullptr);
        const engine::Rect r = b->imageAvatar->gameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        std::vector<std::uint8_t> middle;
        // Samples a 5 by 5 grid, 4 pixels apart, around the portrait's centre: 25 points of three
        // bytes, 75 bytes for each kind.
        for (int dy = -8; dy <= 8; dy += 4)
            for (int dx = -8; dx <= 8; dx += 4) {
                const int x = static_cast<int>(r.x + r.width / 2) + dx;
                // Screen rectangles count y from the bottom and the image stores its top row
                // first, so y = 40 becomes row 540 - 1 - 40 = 499.
                const int y = kH - 1 - (static_cast<int>(r.y + r.height / 2) + dy);
                // A pixel takes four bytes and rows follow each other without padding. Only the
                // first three bytes are kept, so the fourth cannot make two portraits differ.
                const std::uint8_t* p = shot->data() + (static_cast<std::size_t>(y) * kW + x) * 4;
                middle.insert(middle.end(), p, p + 3);
            }
        // Comparing with all earlier portraits before adding this one covers each pair once.
        for (const auto& other : middles) EXPECT_NE(middle, other) << ToString(static_cast<AllTroopName>(i));
        middles.push_back(middle);
    }
}

}  // namespace
}  // namespace hellas::test
