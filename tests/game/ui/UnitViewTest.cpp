/*
 * Drives the unit view of the menu through real clicks and checks it against the player record,
 * the showcase camera and the 3D troops. A test first writes the record, then opens the menu scene
 * and the view, because what the view shows is built from the record at that moment. Later changes
 * made straight to the record or the config need a refresh or a fresh Open before they can be
 * seen. Steps of simulated time let fills, bars and popups finish between a click and its checks.
 * One small suite at the heart of the file tests the talent bar alone, without the menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/abilities/Ability.h"
#include "game/abilities/VisualFXPool.h"
#include "game/data/BaseData.h"
#include "game/data/ConvertData.h"
#include "game/data/DataUtility.h"
#include "game/data/GamePlayConfigScriptableObject.h"
#include "game/data/GodEquipmentScriptableObject.h"
#include "game/frame/GameLocalize.h"
#include "game/frame/PathObjectConstants.h"
#include "game/panels/PanelController.h"
#include "game/player/PlayerDataFixture.h"
#include "game/ui/HighlightingCamera.h"
#include "game/ui/MenuUIController.h"
#include "game/ui/PanelCharView.h"
#include "game/ui/TalentLevelProgress.h"
#include "game/ui/UICharacterSkillItem.h"
#include "game/units/Troop.h"
#include "game/units/TroopClothSet.h"
#include "game/units/VisualFXBehaviour.h"
#include "harness/InputScript.h"
#include "harness/TutorialFixture.h"

namespace {

using hellas::test::LogCapture;
using Tab = PanelHome::CharViewTab;

// Scene paths, each built on the one above, so their order of definition matters. The closing
// slash lets a test append a child's name directly.
const std::string kView = "CharViewCanvas/PanelCharView/";
const std::string kForm = kView + "Form/";
const std::string kTalents = kForm + "Page - Talent/Rows/";
const std::string kSkills = kForm + "Page - Skill/";
const std::string kSets = kForm + "Page - Artifact/Sets/";
const std::string kDetails = kForm + "Page - Artifact/Details/";

// One number serves three lists: the units of the record, the place handed to the view, and the
// showcase's spawned units.
constexpr int kFortress = 0, kHunter = 1, kSwordMan = 2, kBowman = 3, kPriest = 5;

// Counts what the bus carries of one event.
class EventCounter {
public:
    // The pointer form of any_cast gives null for a payload of another type instead of throwing.
    // Such an event still raises the count, but leaves the last unit as it was.
    void Handle(engine::Component*, const EventParam& param) {
        ++count;
        if (const auto* r = std::any_cast<UnitRoammingData*>(&param)) last = *r;
    }
    int count = 0;
    // Points into the player record and is not owned. The talent test compares it by address, to
    // show that the event carries the record's own unit and not a copy.
    UnitRoammingData* last = nullptr;
};

// The menu scene as shipped, with the line-up, over the record the test prepares before it opens.
class UnitViewTest : public hellas::test::PlayerDataFixture {
protected:
    void SetUp() override {
        PlayerDataFixture::SetUp();
        hellas::test::ServeNoTutorial();  // the screens' own tests, not the lessons
    }
    // Asks for the record anew on each call, so after an Unload the same helper reads the reloaded
    // data. A reference kept from before the Unload must not be used.
    PlayerRoammingData& Record() { return DataUtility::RoammingData(); }
    UnitRoammingData& Unit(int i) { return *(*Record().units)[static_cast<std::size_t>(i)]; }

    // Loads the scene afresh and looks up the view and the showcase again, so a test that loops
    // over cases can call it once per case. The pointers from an earlier pass are replaced.
    void OpenMenu() {
        // A player back for more: the first-run intro would cover the view.
        Record().totalTimePlayed = 60.0;
        ASSERT_TRUE(LoadScene("Menu")) << engine::SceneManager::LastError();
        Step();
        MenuUIController* menu = MenuUIController::Instance();
        ASSERT_NE(menu, nullptr);
        view = dynamic_cast<PanelCharView*>(menu->panelCharView.Get());
        ASSERT_NE(view, nullptr);
        showcase = HighlightingCamera::Instance();
        ASSERT_NE(showcase, nullptr);
        // Past the menu's loading panel, so clicks reach the screens.
        StepSeconds(1.1);
    }
    // As home opens it: in place of home.
    void OpenView(int place, Tab tab) {
        // Takes the way through the menu controller, as the home screen does. A test that must
        // change config data after the load calls OpenMenu and then the view's Open itself, with
        // the change in between.
        OpenMenu();
        MenuUIController::Instance()->SelectUnitIndex(place, tab);
        Step();
        ASSERT_TRUE(view->gameObject()->activeInHierarchy());
    }
    // The result says whether the click landed on something at that path. One more frame runs
    // afterwards, so the effects of the click are in place when the caller checks them.
    bool Click(const std::string& path) {
        hellas::test::InputScript input(world(), fixedDt);
        const bool hit = input.Click(path);
        input.Frames(1);
        return hit;
    }
    // A path that finds nothing reads as not shown, just like a hidden object. A path used in an
    // EXPECT_FALSE must therefore match the scene's names exactly, or the check proves nothing.
    bool Shown(const std::string& path) {
        engine::GameObject* go = Find(path);
        return go && go->activeInHierarchy();
    }
    // A missing object fails the test here, so an expected empty text cannot be met by a wrong
    // path. An object without a Text component does read as empty.
    std::string TextAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        auto* text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text : "";
    }
    // Minus one lies outside the range of an alpha, so a missing object or graphic cannot match an
    // expected value.
    float AlphaAt(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* g = go ? go->GetComponent<engine::Graphic>() : nullptr;
        return g ? g->alpha() : -1.0f;
    }
    // Talents are counted from 0 in code but from 1 in the scene: Talent(0) is "Talent 1/". The
    // skill rows below are named from 0, so Skill(0) is "Skill 0/".
    std::string Talent(int i) { return kTalents + "Talent " + std::to_string(i + 1) + "/"; }
    // Looks at each row's own active flag, not at its parents, so rows count even while their page
    // is hidden. Rows already marked as destroyed are left out.
    int TalentRowsShown() {
        int n = 0;
        for (const auto& child : Find(kTalents)->children())
            if (!child->IsDestroyed() && child->activeSelf()) ++n;
        return n;
    }
    std::string Skill(int k) { return kSkills + "Skill " + std::to_string(k) + "/"; }
    UICharacterSkillItem* SkillRow(int k) { return view->skills[static_cast<std::size_t>(k)].Get(); }
    Troop* Viewed() { return view->selectedTroop.Get(); }
    // Compares the start of the name, so a pooled effect whose name carries a suffix is counted
    // too. Inactive objects still in the pool's list are not.
    int ActiveEffects(const std::string& name) {
        int n = 0;
        for (const auto& fx : FindObject<VisualFXPool>()->AllActiveObjects)
            if (fx && fx->gameObject()->activeSelf() && fx->gameObject()->name().starts_with(name)) ++n;
        return n;
    }
    PopupMessage* Popup() { return PanelController::Instance()->PopupMessage(); }
    // Looks for the translated term anywhere in the popup's text, so the check holds in whatever
    // language is loaded and with other words around it.
    bool PopupShows(const std::string& term) {
        PopupMessage* p = Popup();
        return p && p->gameObject()->activeInHierarchy() &&
               p->ShownText().find(GameLocalize::GetText(term)) != std::string::npos;
    }
    // Tests change prices through this pointer and expect the view to see them, so it must lead to
    // the same shared data the game reads. The same goes for the costume sets below.
    static std::shared_ptr<GamePlayConfigScriptableObject> GamePlay() {
        return BaseData::Instance().GetDataFromResources<GamePlayConfigScriptableObject>(
            PathObjectConstants::GetGamePlayData(), true);
    }
    static std::shared_ptr<GodEquipmentScriptableObject> Sets() {
        return BaseData::Instance().GetDataFromResources<GodEquipmentScriptableObject>(
            PathObjectConstants::GetGodEquipmentData(), true);
    }
    // Finds the entry by the number of its set, not by its place in the list, and gives null when
    // there is none. The pointer leads into the list itself, so writing a price through it changes
    // what the view reads.
    static GodEquipmentItemByType* SetEntry(int set) {
        for (auto& e : Sets()->equipmentSets)
            if (static_cast<int>(e.equipment) == set) return &e;
        return nullptr;
    }
    // The connection is stored in the fixture, otherwise it would end with this call. Only events
    // sent after this point are counted, so tests listen after opening the view and before the
    // click.
    void Listen(EventID id, EventCounter& counter) {
        connections.emplace_back(EventDispatcher::Instance(), id, EventCallback::Bind(&counter, &EventCounter::Handle));
    }

    PanelCharView* view = nullptr;
    HighlightingCamera* showcase = nullptr;
    std::vector<EventConnection> connections;
};

// --- the view --------------------------------------------------------------------------------

TEST_F(UnitViewTest, OpeningClosesInOnTheUnitOnItsTabAndClosingGivesTheOverviewBack) {
    OpenView(kFortress, Tab::Talent);
    EXPECT_EQ(showcase->HighlightingUnitIndex(), kFortress);
    EXPECT_EQ(view->selectedUnit.Get(), showcase->spawnedUnits[0].Get());
    EXPECT_EQ(TextAt(kView + "Text - Name"), GameLocalize::GetText("UNIT_OSTRELHORSE"));
    EXPECT_TRUE(Shown(kForm + "Page - Talent"));
    EXPECT_EQ(TalentRowsShown(), 3);
    // The fortress has neither skills nor sets.
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown(Skill(k))) << k;
    EXPECT_FALSE(Shown(kForm + "Page - Artifact"));

    ASSERT_TRUE(Click(kView + "Button - Next"));
    EXPECT_EQ(showcase->HighlightingUnitIndex(), kHunter);
    EXPECT_EQ(TextAt(kView + "Text - Name"), GameLocalize::GetText("UNIT_HUNTER"));
    ASSERT_TRUE(Click(kForm + "Tabs/Toggle - Skill"));
    EXPECT_TRUE(Shown(kForm + "Page - Skill"));
    EXPECT_FALSE(Shown(kForm + "Page - Talent"));
    // The skills page is remembered as tab 1. That number has to survive the step back to the
    // fortress, which has no skills, and the closing of the view, for the last Open in this test
    // to land on skills.
    EXPECT_EQ(view->tabPreviour, 1);
    ASSERT_TRUE(Click(kView + "Button - Prev"));
    EXPECT_EQ(showcase->HighlightingUnitIndex(), kFortress);

    ASSERT_TRUE(Click(kView + "Button - Back"));
    EXPECT_FALSE(view->gameObject()->activeInHierarchy());
    // Minus one stands for no unit in close-up; the view lets go of its selected unit at the same
    // time.
    EXPECT_EQ(showcase->HighlightingUnitIndex(), -1);
    EXPECT_FALSE(view->selectedUnit);

    // A tap on a unit keeps the tab shown last.
    view->Open(kSwordMan, Tab::Previour);
    Step();
    EXPECT_TRUE(Shown(kForm + "Page - Skill"));
    EXPECT_EQ(showcase->HighlightingUnitIndex(), kSwordMan);
}

// --- talents ---------------------------------------------------------------------------------

TEST_F(UnitViewTest, HundredExpRaisesATalentSavesAndTellsTheQuests) {
    // Exactly the price of one talent level, so the experience must end at 0: having just enough
    // is enough.
    Record().SetExp(100);
    OpenView(kFortress, Tab::Talent);
    EventCounter upgrades;
    Listen(EventID::UpgradeTroopTalent, upgrades);
    ASSERT_TRUE(Click(Talent(0) + "Button - Upgrade"));
    EXPECT_EQ(Record().Exp(), 0);
    EXPECT_EQ(Unit(0).GetTalentLevel(0), 1);
    EXPECT_EQ(upgrades.count, 1);
    EXPECT_EQ(upgrades.last, &Unit(0));
    EXPECT_EQ(ActiveEffects(PanelCharView::TalentLevelUpEffect), 1);
    auto* bar = Find(Talent(0))->GetComponentInChildren<TalentLevelProgress>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Level(), 1);
    // The bar grows toward a third of its width.
    StepSeconds(0.5);
    // Level 1 of a cap of 3 fills a third: a bar 300 wide would stand at 100. The tolerance of one
    // unit allows for an animation that has not quite settled.
    EXPECT_NEAR(bar->rectMask->sizeDelta.x, bar->width / 3.0f, 1.0f);

    // The save on disk holds the new level.
    Step(30);
    // Dropping the record from memory makes the next access read the file, so the two checks below
    // cannot be met by values still held in memory. The frames stepped before it give the save
    // time to be written.
    DataUtility::Unload();
    EXPECT_EQ(DataUtility::RoammingData().Exp(), 0);
    EXPECT_EQ(Unit(0).GetTalentLevel(0), 1);
}

// Both cases are refused and both leave the view. The tutorial checkpoint alone decides whether
// the map opens, with 20 as the last value that keeps it closed and 21 as the first that opens it.
TEST_F(UnitViewTest, TooLittleExpAsksToFightWhichLeadsToTheMapOnlyOnceItIsOpen) {
    const struct {
        int checkpoint;
        bool mapOpens;
    } cases[] = {{20, false}, {21, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.checkpoint);
        // One short of the price of 100, the nearest amount that must be refused.
        Record().SetExp(99);
        Record().SetCompleteTutorial(c.checkpoint);
        OpenView(kFortress, Tab::Talent);
        ASSERT_TRUE(Click(Talent(0) + "Button - Upgrade"));
        EXPECT_EQ(Record().Exp(), 99);
        EXPECT_EQ(Unit(0).GetTalentLevel(0), 0);
        ASSERT_TRUE(PopupShows("NOT_ENOUGHT_EXP"));
        // Button 0 is the yes button and 1 the no button. Their captions are shown in capitals, so
        // the expected texts go through the same conversion.
        auto caption = [this](std::size_t i) {
            auto* text = Popup()->multiButtons[i]->gameObject()->GetComponentInChildren<engine::Text>();
            return text ? text->text : "";
        };
        EXPECT_EQ(caption(0), ConvertData::ToUpperInvariant(GameLocalize::GetText("FIGHT")));
        EXPECT_EQ(caption(1), ConvertData::ToUpperInvariant(GameLocalize::GetText("LATER")));
        Popup()->ClickYes();
        StepSeconds(0.5);
        EXPECT_FALSE(view->gameObject()->activeInHierarchy());
        EXPECT_EQ(showcase->HighlightingUnitIndex(), -1);
        MenuUIController* menu = MenuUIController::Instance();
        EXPECT_EQ(menu->panelMapView->gameObject()->activeInHierarchy(), c.mapOpens);
    }
}

// Levels 3, 1 and 0 put the first talent at its cap and leave the others below it, so one opened
// page shows both kinds of row.
TEST_F(UnitViewTest, ATalentAtItsCapOffersNothingAndItsBarUsesThePictureOfItsCap) {
    Unit(kHunter).talentLevels = std::vector<std::int32_t>{3, 1, 0};
    OpenView(kHunter, Tab::Talent);
    EXPECT_FALSE(Shown(Talent(0) + "Button - Upgrade"));
    EXPECT_FALSE(Shown(Talent(0) + "Text - Exp"));
    EXPECT_TRUE(Shown(Talent(1) + "Button - Upgrade"));
    EXPECT_EQ(TextAt(Talent(1) + "Text - Exp"), "100");
    auto* bar = Find(Talent(0))->GetComponentInChildren<TalentLevelProgress>(true);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->Limitation(), 3);
    // Pictures are stored from 0, so a cap of 3 uses the picture at index 2.
    EXPECT_EQ(bar->foreground->sprite, bar->spriteByLevel[2]);
    EXPECT_NEAR(bar->rectMask->sizeDelta.x, bar->width, 0.5f) << "a full bar at once";
    EXPECT_EQ(TextAt(Talent(0) + "Text - Name"), GameLocalize::GetText("TALENT_HUNTER_1_ID"));
}

TEST_F(UnitViewTest, ALockedBowmanShowsItsUnlockHintAndNoRows) {
    OpenView(kBowman, Tab::Talent);
    const std::string hint = TextAt(kView + "Text - Hint");
    EXPECT_EQ(hint, GameLocalize::StringFormat("<color=#808080>" + GameLocalize::GetText("HINT_UNLOCK_CHAR") + "</color>", 1));
    // The comparison above would also hold if the term had no place for the number. The colour
    // code has no 1 in it, so this check looks for the number itself.
    EXPECT_NE(hint.find('1'), std::string::npos);
    EXPECT_EQ(TalentRowsShown(), 0);
    EXPECT_TRUE(Shown(kForm + "Text - Require"));
    EXPECT_EQ(TextAt(kForm + "Text - Require"), hint);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(Shown(Skill(k))) << k;
    // A statue has no sets to try, even on the sets tab.
    ASSERT_TRUE(Click(kForm + "Tabs/Toggle - Artifact"));
    EXPECT_FALSE(Shown(kForm + "Page - Artifact"));

    ASSERT_TRUE(Click(kView + "Button - Prev"));  // the swordman: unlocked
    EXPECT_EQ(TextAt(kView + "Text - Hint"), "");
    EXPECT_FALSE(Shown(kForm + "Text - Require"));
}

// The record holds one level where the hunter has three talents. Raising the third fills the gap
// with a zero: {2} becomes {2, 0, 1}, and the level already stored stays.
TEST_F(UnitViewTest, AnOlderSaveWithFewerTalentLevelsReadsThemAsZeroAndGrowsOnUpgrade) {
    Unit(kHunter).talentLevels = std::vector<std::int32_t>{2};
    Record().SetExp(100);
    OpenView(kHunter, Tab::Talent);
    for (int i = 1; i < 3; ++i) {
        auto* bar = Find(Talent(i))->GetComponentInChildren<TalentLevelProgress>(true);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->Level(), 0) << i;
    }
    ASSERT_TRUE(Click(Talent(2) + "Button - Upgrade"));
    EXPECT_EQ(Unit(kHunter).talentLevels, (std::vector<std::int32_t>{2, 0, 1}));
    EXPECT_EQ(Record().Exp(), 0);
}

// The bar needs no menu and no player record, so this suite builds it by hand on the plain engine
// fixture.
class TalentLevelProgressTest : public hellas::test::EngineFixture {};

// The picture is held to the five there are, but the width still uses the real cap. Cap 6 at level
// 3 takes picture 4, the last, and 300 * 3 / 6 = 150. A cap of 0 keeps the old picture and gives
// width 0 even at level 2, so nothing is divided by zero.
TEST_F(TalentLevelProgressTest, CapsOutsideThePicturesAreHeldToThem) {
    struct Case {
        int cap, level;
        int picture;  // -1: the one it had
        float width;
    } cases[] = {{3, 3, 2, 300.0f}, {3, 1, 2, 100.0f}, {1, 0, 0, 0.0f}, {6, 3, 4, 150.0f}, {0, 0, -1, 0.0f}, {0, 2, -1, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cap " << c.cap << " level " << c.level);
        auto* root = engine::GameObject::Create("Bar");
        root->AddComponent<engine::RectTransform>()->sizeDelta = {300.0f, 20.0f};
        auto* mask = engine::GameObject::Create("Mask", root)->AddComponent<engine::RectTransform>();
        auto* image = engine::GameObject::Create("Foreground", root)->AddComponent<engine::Image>();
        auto* bar = root->AddComponent<TalentLevelProgress>();
        bar->rectMask = engine::Handle<engine::RectTransform>(mask);
        bar->foreground = engine::Handle<engine::Image>(image);
        for (int i = 0; i < 5; ++i) bar->spriteByLevel.push_back(engine::Sprite::Create(nullptr));
        auto before = engine::Sprite::Create(nullptr);
        image->sprite = before;
        // The cap goes in first, because the width is the level's share of it. The immediate
        // setter skips the animation, so the width can be read without stepping time.
        bar->SetLimitation(c.cap);
        bar->SetLevelImmediate(c.level);
        EXPECT_EQ(image->sprite, c.picture < 0 ? before : bar->spriteByLevel[static_cast<std::size_t>(c.picture)]);
        EXPECT_FLOAT_EQ(mask->sizeDelta.x, c.width);
        engine::GameObject::DestroyImmediate(root);
    }
}

// --- skills ----------------------------------------------------------------------------------

TEST_F(UnitViewTest, AStepIsPaidWhenTheFillEndsAndEveryTenthRaisesTheLevel) {
    // Nine steps are one short of a new level. The shown level is the steps divided by ten, plus
    // one: 9 shows "1" and 10 shows "2".
    Unit(kHunter).SetEnhanceSkillLevel(0, 9);
    Record().SetExp(100000);
    Record().SetMoney(100000);
    OpenView(kHunter, Tab::Skill);
    EXPECT_EQ(TextAt(Skill(0) + "Image - Icon/Text - Level"), "1");
    // The first price covers steps 0 to 9, so the tenth step, taken from 9, is still paid at index
    // 0.
    const auto cost = GamePlay()->GetUpgradeSkillCost(UnitType::Hunter, 0, 0);
    ASSERT_TRUE(cost && !cost->empty());
    const std::int64_t exp = Record().Exp(), money = Record().Money();
    EventCounter upgrades;
    Listen(EventID::UpgradeTroopSkill, upgrades);

    ASSERT_TRUE(Click(Skill(0) + "Upgrade/Button - Upgrade"));
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 9) << "nothing is stored before the fill ends";
    EXPECT_EQ(Record().Exp(), exp);
    StepSeconds(0.2);
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 10);
    EXPECT_EQ(TextAt(Skill(0) + "Image - Icon/Text - Level"), "2");
    EXPECT_EQ(ActiveEffects(PanelCharView::TalentLevelUpEffect), 1);
    EXPECT_EQ(upgrades.count, 1);
    // A price may mix experience and coins, so each kind is summed on its own and compared with
    // what has left the record.
    std::int64_t expCost = 0, coinCost = 0;
    for (const BaseItem& item : *cost) {
        if (item.ItemType() == ItemType::Exp) expCost += item.quantity;
        if (item.ItemType() == ItemType::Coin) coinCost += item.quantity;
    }
    EXPECT_EQ(Record().Exp(), exp - expCost);
    EXPECT_EQ(Record().Money(), money - coinCost);

    StepSeconds(3.0);  // the effect runs out
    // The count is taken after the first effect had time to end, and compared with itself later,
    // so the check is about new effects and not about leftovers.
    const int before = ActiveEffects(PanelCharView::TalentLevelUpEffect);
    ASSERT_TRUE(Click(Skill(0) + "Upgrade/Button - Upgrade"));
    StepSeconds(0.2);
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 11);
    // Eleven steps are one full level and one step into the next, so the ring shows 1 of 10. The
    // event goes out for this step too, although the level has not changed.
    EXPECT_FLOAT_EQ(SkillRow(0)->imageLevelProcess->fillAmount, 0.1f);
    EXPECT_EQ(ActiveEffects(PanelCharView::TalentLevelUpEffect), before) << "no new level, no effect";
    EXPECT_EQ(upgrades.count, 2);
}

TEST_F(UnitViewTest, AClickDuringTheFillIsTheSameStepAndIsPaidOnce) {
    Record().SetExp(100000);
    OpenView(kHunter, Tab::Skill);
    const std::int64_t exp = Record().Exp();
    ASSERT_TRUE(Click(Skill(0) + "Upgrade/Button - Upgrade"));
    ASSERT_TRUE(Click(Skill(0) + "Upgrade/Button - Upgrade"));
    // Calls the handler directly, so the guard against a second payment is tested in the handler
    // too and not just in the button.
    view->HandleOnClickUpgradeSkill(SkillRow(0));
    StepSeconds(0.5);
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 1);
    const auto cost = GamePlay()->GetUpgradeSkillCost(UnitType::Hunter, 0, 0);
    // Reads the first item of the price alone, so the test relies on experience being listed
    // first.
    EXPECT_EQ(Record().Exp(), exp - (*cost)[0].quantity);
}

TEST_F(UnitViewTest, MoneyGoneBeforeTheFillEndsPaysNothing) {
    Record().SetExp(100000);
    OpenView(kHunter, Tab::Skill);
    ASSERT_TRUE(Click(Skill(0) + "Upgrade/Button - Upgrade"));
    // Empties the purse between the click, which was affordable, and the end of the fill. The
    // price has to be checked again at payment, or the experience would go below zero or the step
    // would be free.
    Record().SetExp(0);
    LogCapture log;
    StepSeconds(0.5);
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 0);
    EXPECT_EQ(Record().Exp(), 0);
    EXPECT_TRUE(log.Contains("no longer due or affordable"));
}

TEST_F(UnitViewTest, AtTheTopTheRowShowsMaxAndNoDetails) {
    // The limit is counted in steps, the same unit as the stored enhance level, not in the levels
    // shown on the icon.
    const int top = GamePlay()->GetUpgradeSkillLimitEnhanceLevel(UnitType::Hunter, 0);
    ASSERT_GT(top, 0);
    Unit(kHunter).SetEnhanceSkillLevel(0, top);
    OpenView(kHunter, Tab::Skill);
    EXPECT_FALSE(Shown(Skill(0) + "Progress/Text - Process"));
    EXPECT_FALSE(Shown(Skill(0) + "Upgrade"));
    EXPECT_TRUE(Shown(Skill(0) + "Text - Max"));
    EXPECT_EQ(TextAt(Skill(0) + "Text - Details"), "");

    view->RefreshDetailsForm();
    // Written straight to the record, so the row learns of it only through the refresh. One step
    // below the top, the upgrade button and the progress text must come back.
    Unit(kHunter).SetEnhanceSkillLevel(0, top - 1);
    view->RefreshDetailsForm();
    EXPECT_TRUE(Shown(Skill(0) + "Upgrade"));
    EXPECT_EQ(TextAt(Skill(0) + "Progress/Text - Process"), std::to_string(top - 1) + "/" + std::to_string(top));
    // A hunter's details are the term as it stands.
    EXPECT_EQ(TextAt(Skill(0) + "Text - Details"), GameLocalize::GetText("skill_hunter_details_1"));
}

TEST_F(UnitViewTest, AHiddenAbilityHidesItsRowAndTheNextKeepsItsSlot) {
    // A locked unit shows no skill rows at all, so the priest is unlocked before the view opens.
    Unit(kPriest).isUnlocked = true;
    OpenView(kPriest, Tab::Skill);
    std::vector<Ability*> abilities = Viewed()->GetComponents<Ability>();
    ASSERT_GE(abilities.size(), 2u);
    abilities[0]->SetCanShowUI(false);
    view->RefreshDetailsForm();
    EXPECT_FALSE(Shown(Skill(0)));
    EXPECT_TRUE(Shown(Skill(1)));
    // The row's index is the place of its ability on the troop, not its place among the visible
    // rows. If the second moved up to 0, its upgrade would be stored on the hidden skill.
    EXPECT_EQ(SkillRow(1)->SkillIndex, 1);
    EXPECT_EQ(TextAt(Skill(1) + "Text - Name"), GameLocalize::GetText("SKILL_PRIEST_2_ID"));
    abilities[0]->SetCanShowUI(true);
}

TEST_F(UnitViewTest, ALevelWithNoPriceOffersNoUpgradeAndAClickOnlyWarns) {
    Record().SetExp(100000);
    // The hunter's first slot priced for its first level only.
    OpenMenu();
    auto config = GamePlay();
    // Cutting the list to one price leaves steps 0 to 9 priced. Step 10, set below, asks for the
    // second price and finds none.
    for (UpgradeSkill& unit : config->upgradeSkills)
        if (unit.unitType == UnitType::Hunter) unit.upgradeSkills[0].items.resize(1);
    Unit(kHunter).SetEnhanceSkillLevel(0, 10);
    view->Open(kHunter, Tab::Skill);
    Step();
    EXPECT_FALSE(Shown(Skill(0) + "Upgrade"));
    const std::int64_t exp = Record().Exp();
    LogCapture log;
    // The button is hidden, so the handler is called directly to show that it refuses on its own.
    view->HandleOnClickUpgradeSkill(SkillRow(0));
    StepSeconds(0.5);
    EXPECT_TRUE(log.Contains("No upgrade cost"));
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 10);
    EXPECT_EQ(Record().Exp(), exp);
}

TEST_F(UnitViewTest, TooLittleToPayOpensTheNotEnoughPrompt) {
    Record().SetExp(0);
    OpenView(kHunter, Tab::Skill);
    // The button stays clickable without the means to pay; the click leads to the prompt instead
    // of a stored step.
    ASSERT_TRUE(Click(Skill(0) + "Upgrade/Button - Upgrade"));
    StepSeconds(0.5);
    EXPECT_EQ(Unit(kHunter).GetEnhanceSkillLevel(0), 0);
    ASSERT_TRUE(PopupShows("NOT_ENOUGHT_EXP"));
    // Its "FIGHT" leads away from the view as the talents' prompt does.
    Popup()->ClickYes();
    StepSeconds(0.5);
    EXPECT_FALSE(view->gameObject()->activeInHierarchy());
    EXPECT_TRUE(MenuUIController::Instance()->panelHome->gameObject()->activeInHierarchy());
}

// --- costume sets ----------------------------------------------------------------------------

TEST_F(UnitViewTest, TheFullSetCountIsDimmedUntilSixKindsWearIt) {
    const struct {
        int wearing;
        const char* count;
        float alpha;
    } cases[] = {{5, "(5/6)", 0.75f}, {6, "(6/6)", 1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wearing);
        // With 5 wearing, units 0 to 4 have costume 1 and units 5 and 6 the base look. The count
        // runs over the whole line-up, not just the hunter being viewed. Every unit owns the set,
        // so owning without wearing must not count.
        for (int i = 0; i < 7; ++i) {
            Unit(i).GotCloth(TroopClothSets::Demeter);
            Unit(i).SetEquipedCostume(i < c.wearing ? 1 : 0);
        }
        OpenView(kHunter, Tab::Atifact);
        ASSERT_TRUE(Click(kSets + "Set 1"));
        EXPECT_EQ(view->viewingAtifactId, 1);
        EXPECT_EQ(TextAt(kDetails + "Text - Name"), "Demeter");
        EXPECT_NE(TextAt(kDetails + "Text - Special").find(c.count), std::string::npos) << TextAt(kDetails + "Text - Special");
        EXPECT_FLOAT_EQ(AlphaAt(kDetails + "Text - Special"), c.alpha);
        EXPECT_TRUE(Shown(kDetails + "Image - Special"));
        EXPECT_FLOAT_EQ(AlphaAt(kDetails + "Image - Special"), c.alpha);
    }
}

TEST_F(UnitViewTest, ExactlyThePriceBuysTheSetAndTheTroopWearsIt) {
    int set = -1;
    // Keeps the last set that matches, since the loop does not stop at the first. If none is sold
    // for coins, the -1 remains and the ASSERT below ends the test.
    for (const auto& e : Sets()->equipmentSets)
        if (e.price > 0 && static_cast<int>(e.equipment) <= 5) set = static_cast<int>(e.equipment);
    ASSERT_GT(set, 0) << "a set sold for coins";
    const int price = SetEntry(set)->price;
    Record().SetMoney(price);
    OpenView(kHunter, Tab::Atifact);
    const std::string toggle = kSets + "Set " + std::to_string(set);
    EXPECT_TRUE(view->atifactItemToggles[static_cast<std::size_t>(set)]->Locked());
    ASSERT_TRUE(Click(toggle));
    // Tried on, not yet owned.
    EXPECT_EQ(Viewed()->ClothSetInstance()->SetType(), static_cast<TroopClothSets>(set));
    EXPECT_FALSE(Shown(kDetails + "Button - Equip"));
    EXPECT_EQ(TextAt(kDetails + "Unlock/Button - Unlock/Text - Coin"), std::to_string(price));
    ASSERT_TRUE(Click(kDetails + "Unlock/Button - Unlock"));
    // One click both unlocks and equips: the coins go to exactly 0, the set becomes owned and it
    // is stored as the worn costume, with no separate click on Equip.
    EXPECT_EQ(Record().Money(), 0);
    EXPECT_TRUE(Unit(kHunter).IsUnclockedCloth(static_cast<TroopClothSets>(set)));
    EXPECT_EQ(Unit(kHunter).EquipedCostume(), set);
    EXPECT_FALSE(view->atifactItemToggles[static_cast<std::size_t>(set)]->Locked());
    EXPECT_TRUE(view->atifactItemToggles[static_cast<std::size_t>(set)]->Equiped());
    EXPECT_FALSE(Shown(kDetails + "Unlock/Button - Unlock"));
    ASSERT_TRUE(Click(kView + "Button - Back"));
    // Closing puts a troop back into the costume stored in its record. The bought set therefore
    // stays on the model, where one merely tried on would be taken off.
    EXPECT_EQ(dynamic_cast<Troop*>(showcase->spawnedUnits[kHunter].Get())->ClothSetInstance()->SetType(),
              static_cast<TroopClothSets>(set));
}

TEST_F(UnitViewTest, ASetTooDearAsksForCoinsAndATriedOnSetIsGivenBackOnClose) {
    int set = -1;
    for (const auto& e : Sets()->equipmentSets)
        if (e.price > 0 && static_cast<int>(e.equipment) <= 5) set = static_cast<int>(e.equipment);
    ASSERT_GT(set, 0);
    // One coin below the price, the nearest amount that must be refused.
    Record().SetMoney(SetEntry(set)->price - 1);
    OpenView(kHunter, Tab::Atifact);
    ASSERT_TRUE(Click(kSets + "Set " + std::to_string(set)));
    ASSERT_TRUE(Click(kDetails + "Unlock/Button - Unlock"));
    EXPECT_TRUE(PopupShows("NOT_ENOUGHT_COIN"));
    EXPECT_FALSE(Unit(kHunter).IsUnclockedCloth(static_cast<TroopClothSets>(set)));
    EXPECT_EQ(Record().Money(), SetEntry(set)->price - 1);
    Popup()->ClickNo();
    Step();
    // The troop is taken before closing, because Close empties the view's selected unit and
    // Viewed() would then give null. The model itself lives on in the showcase.
    Troop* hunter = Viewed();
    view->Close();
    Step();
    EXPECT_EQ(hunter->ClothSetInstance()->SetType(), TroopClothSets::None);
}

TEST_F(UnitViewTest, ALockedSetPricedZeroHasNoButtonAndTheBaseLookIsNeverLocked) {
    OpenMenu();
    // Changed after the menu has loaded and before the view opens, so the view reads the zero
    // price when it builds its details. Without a price there is nothing to buy, and a set not
    // owned cannot be equipped, so neither button shows.
    SetEntry(2)->price = 0;
    view->Open(kHunter, Tab::Atifact);
    Step();
    EXPECT_FALSE(view->atifactItemToggles[0]->Locked());
    ASSERT_TRUE(Click(kSets + "Set 2"));
    EXPECT_TRUE(view->atifactItemToggles[2]->Locked());
    EXPECT_FALSE(Shown(kDetails + "Button - Equip"));
    EXPECT_FALSE(Shown(kDetails + "Unlock/Button - Unlock"));

    // An owned set is worn with Equip; the base look has no name and no full-set text.
    Unit(kHunter).GotCloth(TroopClothSets::Achlys);
    // The set was given straight to the record, so the details must be refreshed before the Equip
    // button appears for the click.
    view->RefreshAtifactDetails();
    ASSERT_TRUE(Click(kDetails + "Button - Equip"));
    EXPECT_EQ(Unit(kHunter).EquipedCostume(), 2);
    ASSERT_TRUE(Click(kSets + "Set 0"));
    EXPECT_EQ(TextAt(kDetails + "Text - Name"), "");
    EXPECT_EQ(TextAt(kDetails + "Text - Special"), "");
    EXPECT_FALSE(Shown(kDetails + "Image - Special"));
    ASSERT_TRUE(Click(kDetails + "Button - Equip"));
    // The base look is stored as costume 0 and needs no unlocking, so Equip works on it at once
    // and the model goes back to wearing no set.
    EXPECT_EQ(Unit(kHunter).EquipedCostume(), 0);
    EXPECT_EQ(Viewed()->ClothSetInstance()->SetType(), TroopClothSets::None);
}

}  // namespace
