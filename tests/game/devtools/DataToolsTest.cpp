/*
 * Checks the developer-side data tools by filling their public fields, running one operation and
 * reading the fields or the log afterwards. The tools work in place, so most tests take a copy
 * first and compare it with what is left after the call. A success test also looks at what must
 * not change, and a failure test proves that a refused input leaves the old data whole. Troop
 * templates are built as plain JSON documents, while the object search at the end needs the engine
 * fixture because it works on live game objects.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/reflect/Serializer.h"
#include "game/devtools/ConvertDefaultSkillTroop.h"
#include "game/devtools/ConvertRemoteConfig.h"
#include "game/devtools/DataUtilityEditor.h"
#include "game/devtools/Test.h"
#include "harness/EngineFixture.h"

namespace {

using Template = ConvertDefaultSkillTroop::TroopTemplate;

// A troop template's file as the generator writes it: the troop, its abilities in order, and a
// child holding one more ability (abilities on children count, after the root's own).
Template Troop(const std::string& name, int unitType, engine::Json rootAbilities, engine::Json childAbilities = {}) {
    engine::Json doc;
    doc["name"] = name;
    // The unit type component takes index 0, so the first root ability is components[1]; the tests
    // below index with that in mind.
    doc["components"] = engine::Json::array({{{"$type", "TroopHunter"}, {"unitType", unitType}}});
    for (auto& a : rootAbilities) doc["components"].push_back(a);
    // Without child abilities the argument stays null and the document gets no children key at
    // all.
    if (!childAbilities.is_null()) doc["children"] = engine::Json::array({{{"name", "Model"}, {"components", childAbilities}}});
    return {name, doc};
}

// The flag is written only when it is false, so a shown ability leaves the key out, as Razor does
// too.
engine::Json Hunting(engine::Json levels, bool canShowUI = true) {
    engine::Json a = {{"$type", "Hunting"}, {"foodPerSecsLevels", std::move(levels)}};
    if (!canShowUI) a["canShowUI"] = false;
    return a;
}

// The cooldown of 9 is there to differ from the target's 4: if the copy took more than the table,
// the target would end up with 9.
engine::Json Razor(engine::Json multipliers) {
    return {{"$type", "RazorFocus"}, {"criticalMultipliers", std::move(multipliers)}, {"cooldown", 9}};
}

// Abilities are paired by their position in the whole template. Here the default has Hunting at 0
// on the root and RazorFocus at 1 on the child, and China_Hunter has the same order, so each takes
// its table from its partner.
TEST(ConvertDefaultSkillTroopTest, EachMatchingTemplateTakesTheTablesAndShownFlagsByIndex) {
    ConvertDefaultSkillTroop tool;
    tool.defaultTroops = {Troop("Hunter", 1, {Hunting({10, 20, 30}, false)}, {Razor({1.5, 2.0})})};
    tool.convertTroops = {
        Troop("China_Hunter", 1, {Hunting({1})}, {{{"$type", "RazorFocus"}, {"cooldown", 4}}}),
        Troop("Bowman", 3, {Hunting({7})}),  // another unit type: left alone
    };
    const engine::Json bowman = tool.convertTroops[1].doc;
    std::string error;
    // Receives positions in convertTroops, so {0} means that only China_Hunter was written.
    std::vector<std::size_t> changed;
    ASSERT_TRUE(tool.ConvertSkillData(error, &changed)) << error;
    EXPECT_EQ(changed, std::vector<std::size_t>{0});

    // A reference into the tool's own document, not a copy, so the last check of this test reads
    // the target as it stands after the default was edited.
    const engine::Json& china = tool.convertTroops[0].doc;
    EXPECT_EQ(china["components"][1]["foodPerSecsLevels"], engine::Json({10, 20, 30}));
    EXPECT_EQ(china["components"][1]["canShowUI"], false);
    const engine::Json& razor = china["children"][0]["components"][0];
    EXPECT_EQ(razor["criticalMultipliers"], engine::Json({1.5, 2.0}));
    EXPECT_EQ(razor["canShowUI"], true) << "a flag the default leaves out reads as its starting value";
    EXPECT_EQ(razor["cooldown"], 4) << "only the kind's table goes over";
    EXPECT_EQ(tool.convertTroops[1].doc, bowman);

    // the target holds a copy: changing the default afterwards leaves it as it was
    tool.defaultTroops[0].doc["components"][1]["foodPerSecsLevels"][0] = 99;
    EXPECT_EQ(china["components"][1]["foodPerSecsLevels"][0], 10);
}

// Each case spoils the second target in one way. The first has one ability against the default's
// two; the second has two, but RazorFocus sits at 0 where the default has Hunting. One bad target
// must stop the whole run, including the targets that match.
TEST(ConvertDefaultSkillTroopTest, ATargetThatDoesNotMatchItsDefaultStopsTheCopyWithNothingChanged) {
    struct Case {
        const char* what;
        Template target;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        {"fewer abilities", Troop("China_Hunter", 1, {Hunting({1})}), "fewer than the 2"},
        {"another kind at an index", Troop("China_Hunter", 1, {Razor({1}), Hunting({1})}), "is RazorFocus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConvertDefaultSkillTroop tool;
        tool.defaultTroops = {Troop("Hunter", 1, {Hunting({10}), Razor({2})})};
        // a good target before the bad one: it must not change either
        tool.convertTroops = {Troop("Germany_Hunter", 1, {Hunting({5}), Razor({3})}), c.target};
        // Both documents are copied before the call, since the tool edits them in place.
        const engine::Json good = tool.convertTroops[0].doc, bad = tool.convertTroops[1].doc;
        std::string error;
        EXPECT_FALSE(tool.ConvertSkillData(error));
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        // The error has to name the target at fault, not the good one that comes before it.
        EXPECT_NE(error.find("China_Hunter"), std::string::npos) << error;
        EXPECT_EQ(tool.convertTroops[0].doc, good);
        EXPECT_EQ(tool.convertTroops[1].doc, bad);
    }
}

// Easy is half the normal gold and hard is one and a half times, with ties going to the even
// number. For 7 that is 3.5 to 4 and 10.5 to 10; for 5 it is 2.5 to 2 and 7.5 to 8. Rounding ties
// upwards would give 11 and 3 instead, so the odd rows tell the two apart.
TEST(StageGoldTest, EasyAndHardGoldRoundTheNormalGoldHalvesToEven) {
    struct Row {
        int normal, easy, hard;
    };
    const std::vector<Row> rows = {{7, 4, 10}, {5, 2, 8}, {3, 2, 4}, {0, 0, 0}, {1000, 500, 1500}};
    ::Test tool;  // inside a test, plain "Test" is the test's own base
    for (const Row& r : rows) {
        auto stage = [](int gold) {
            auto s = std::make_shared<StageScenarioScriptableObject>();
            s->goldBonus = gold;
            return s;
        };
        tool.stageNormal.push_back(stage(r.normal));
        // No row expects -1, so a stage that was never written shows up, even in the row whose
        // gold is 0.
        tool.stageEasy.push_back(stage(-1));
        tool.stageHard.push_back(stage(-1));
    }
    std::string error;
    ASSERT_TRUE(tool.SetEasy(error)) << error;
    ASSERT_TRUE(tool.SetHard(error)) << error;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].normal);
        EXPECT_EQ(tool.stageEasy[i]->goldBonus, rows[i].easy);
        EXPECT_EQ(tool.stageHard[i]->goldBonus, rows[i].hard);
    }
}

// The first easy stage does have a normal partner and would become 4 from 7. It must still hold
// 11, so the lengths have to be compared before anything is written.
TEST(StageGoldTest, AShorterNormalListChangesNothing) {
    ::Test tool;  // inside a test, plain "Test" is the test's own base
    tool.stageNormal = {std::make_shared<StageScenarioScriptableObject>()};
    tool.stageNormal[0]->goldBonus = 7;
    for (int i = 0; i < 2; ++i) {
        tool.stageEasy.push_back(std::make_shared<StageScenarioScriptableObject>());
        tool.stageEasy.back()->goldBonus = 11;
    }
    std::string error;
    EXPECT_FALSE(tool.SetEasy(error));
    EXPECT_NE(error.find("stageNormal"), std::string::npos) << error;
    EXPECT_EQ(tool.stageEasy[0]->goldBonus, 11);
    EXPECT_EQ(tool.stageEasy[1]->goldBonus, 11);
}

// Turns the records into JSON so that two lists can be compared through their written form.
engine::Json ListJson(const std::vector<PopupPromoListItem>& list) {
    engine::Json j = engine::Json::array();
    for (const PopupPromoListItem& item : list) j.push_back(engine::JsonRecord::ToJson(item));
    return j;
}

// Each half writes a record to value, empties the record and parses value again, so a match can
// only come from the text and not from what was left in the field.
TEST(ConvertRemoteConfigTest, RecordsWrittenAndReadBackAreEqual) {
    hellas::test::LogCapture log;
    ConvertRemoteConfig tool;
    PopupPromoListItem a, b;
    a.popupKey = "promo_evening_books";
    a.order = 2;
    b.popupKey = "promo_starter_pack";
    b.order = 1;
    tool.popupPromoList = {a, b};
    tool.GetPopupPromoList();
    // The popup key is stored under "00" and the order under "01". The list keeps its own
    // sequence: order 2 stays ahead of order 1.
    EXPECT_EQ(tool.value, R"([{"00":"promo_evening_books","01":2},{"00":"promo_starter_pack","01":1}])");
    EXPECT_TRUE(log.Contains("<b>Get List:</b>" + tool.value));
    const engine::Json before = ListJson(tool.popupPromoList);
    tool.popupPromoList.clear();
    ASSERT_TRUE(tool.ParsePopupList());
    EXPECT_TRUE(log.Contains("<b>Parse List:</b>" + tool.value));
    EXPECT_EQ(ListJson(tool.popupPromoList), before);

    tool.popupPromoItem.hourStartInDay = 18;
    tool.popupPromoItem.hourEndInDay = 22;
    tool.popupPromoItem.spendItem = std::make_shared<BaseItem>(0, 800, ItemType::Coin);
    tool.popupPromoItem.items = std::vector<BaseItem>{BaseItem(1, 3, ItemType::MagicBook)};
    // Taken before the item is reset, because it is the only copy left to compare with.
    const engine::Json item = engine::JsonRecord::ToJson(tool.popupPromoItem);
    tool.GetPopupPromoItem();
    EXPECT_EQ(tool.value.find(' '), std::string::npos) << "no indentation";
    EXPECT_TRUE(log.Contains("<b>Get Item:</b>" + tool.value));
    tool.popupPromoItem = PopupPromoItem();
    ASSERT_TRUE(tool.ParsePopupItem());
    EXPECT_EQ(engine::JsonRecord::ToJson(tool.popupPromoItem), item);
}

// The list is given text that is not JSON, an object in place of an array, an entry with a word
// where the order number belongs, and an array of bare numbers. The third one starts with a good
// "00", so a half-read list must not replace the old one either.
TEST(ConvertRemoteConfigTest, AValueThatIsNoRecordLeavesTheRecordAsItWas) {
    hellas::test::LogCapture log;
    ConvertRemoteConfig tool;
    PopupPromoListItem kept;
    kept.popupKey = "kept";
    tool.popupPromoList = {kept};
    tool.popupPromoItem.saleOffPercent = 25;
    for (const char* value : {"not json", R"({"00":"a"})", R"([{"00":"a","01":"one"}])", "[1]"}) {
        SCOPED_TRACE(value);
        tool.value = value;
        EXPECT_FALSE(tool.ParsePopupList());
        ASSERT_EQ(tool.popupPromoList.size(), 1u);
        EXPECT_EQ(tool.popupPromoList[0].popupKey, "kept");
    }
    for (const char* value : {"[]", R"({"03":"half"})"}) {
        SCOPED_TRACE(value);
        tool.value = value;
        EXPECT_FALSE(tool.ParsePopupItem());
        EXPECT_EQ(tool.popupPromoItem.saleOffPercent, 25);
    }
}

class FindByTypeTest : public hellas::test::EngineFixture {};

// Declared here so that the objects made in the test are the only ones that can carry it.
struct Marker : engine::Component {};

// First has its only marker on an inactive child, so it is passed over. Second answers through its
// active child and Third through itself, which covers both places a match can sit.
TEST_F(FindByTypeTest, TheFirstObjectInOrderWithOneOnItOrAnActiveChild) {
    engine::GameObject* first = engine::GameObject::Create("First");
    engine::GameObject* hidden = engine::GameObject::Create("Hidden", first);
    hidden->AddComponent<Marker>();
    hidden->SetActive(false);  // an inactive child is not searched
    engine::GameObject* second = engine::GameObject::Create("Second");
    Marker* found = engine::GameObject::Create("Child", second)->AddComponent<Marker>();
    engine::GameObject* third = engine::GameObject::Create("Third");
    Marker* own = third->AddComponent<Marker>();

    EXPECT_EQ(DataUtilityEditor::FindByType<Marker>({first, second, third}), found);
    EXPECT_EQ(DataUtilityEditor::FindByType<Marker>({third, second}), own) << "the objects' order decides";
    EXPECT_EQ(DataUtilityEditor::FindByType<Marker>({first}), nullptr);
    EXPECT_EQ(DataUtilityEditor::FindByType<Marker>({}), nullptr);
    // The search over the current scene must pass First and reach Second before Third, the order
    // in which they were created.
    EXPECT_EQ(DataUtilityEditor::FindByTypeFromSceneCurrent<Marker>(), found);
}

}  // namespace
