/*
 * Opens the developer's unit scene and works it through its own controls: simulated clicks and
 * typing go in, and the tests read the rows, the troops on the field, the saved file or the drawn
 * pixels. Each row holds a base record and a working record, and many tests turn on which of the
 * two an action touches. Input and spawning take effect through engine frames, so steps are run
 * where a result needs one, and saving also needs the file writer to finish first. Opening the
 * scene replaces the tool and the input script, so row pointers from before must not be used
 * afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/FileWriter.h"
#include "engine/reflect/Serializer.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "game/abilities/Talent.h"
#include "game/data/GameDataUtility.h"
#include "game/devtools/UnitTestTool.h"
#include "game/units/Troop.h"
#include "game/units/UnitManager.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace {

using hellas::test::InputScript;

// The developer scene as a tester opens it, driven through its own controls.
class UnitTestSceneTest : public hellas::test::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Open();
    }
    // Kept apart from SetUp because the save test opens the scene a second time. The input script
    // is made anew with the scene, and the tool is looked up again since the old one belonged to
    // the scene before.
    void Open() {
        ASSERT_TRUE(LoadScene("UnitTest")) << engine::SceneManager::LastError();
        Step(2);
        tool = FindObject<UnitTestTool>();
        ASSERT_NE(tool, nullptr);
        input = std::make_unique<InputScript>(world());
    }

    // Reports a missing row as a failure but still returns null, so callers that go on to use the
    // row check it first.
    PrototypeItem* Row(const std::string& name) const {
        for (const auto& h : tool->prototypes)
            if (h && h->TemplateName() == name) return h.Get();
        ADD_FAILURE() << "no row for " << name;
        return nullptr;
    }
    // Types into a field as a tester does: click, End, erase what is there, type, Enter.
    void Retype(engine::InputField* field, const std::string& text) {
        ASSERT_TRUE(input->Click(*field->gameObject(), 1, field->gameObject()->name()));
        input->PressKey(engine::KeyCode::End);
        // One backspace for each character, which clears the field only because End has put the
        // caret after the last one. The field passes through every shorter text on the way: "320"
        // becomes "32", "3" and then empty, and each step counts as an edit.
        input->Type(std::string(field->text().size(), '\b'));
        input->Type(text);
        input->PressKey(engine::KeyCode::Return);
    }
    void Filter(const std::string& text) { Retype(tool->nameInputField, text); }
    // The row alone on screen, at the top of the list.
    PrototypeItem* Only(const std::string& name) {
        Filter(name);
        return Row(name);
    }
    // Checks on each call that the two buttons agree, so a test that asks about the markers also
    // covers both of them.
    static bool MarkersShown(const PrototypeItem* row) {
        const bool reload = row->buttonReload->gameObject()->activeSelf();
        EXPECT_EQ(reload, row->buttonSave->gameObject()->activeSelf()) << "reload and save show together";
        return reload;
    }
    // The open list has one entry per option in the same order, so the option's number picks the
    // entry to click. The bound is checked before the entry is fetched.
    void Choose(engine::Dropdown* list, int option) {
        ASSERT_TRUE(input->Click(*list->gameObject(), 1, list->gameObject()->name()));
        ASSERT_TRUE(list->IsExpanded());
        ASSERT_LT(option, static_cast<int>(list->listItems().size()));
        ASSERT_TRUE(input->Click(*list->listItems()[static_cast<std::size_t>(option)].Get(), 1, "option"));
    }
    // Units that are not troops are left out. The tests count on the newest spawn being last, as
    // they take back() right after spawning.
    std::vector<Troop*> Troops() const {
        std::vector<Unit*> units;
        UnitManager::Instance()->GetAllUnitActive(units);
        std::vector<Troop*> troops;
        for (Unit* u : units)
            if (auto* t = dynamic_cast<Troop*>(u)) troops.push_back(t);
        return troops;
    }
    // The path where a save from the scene is expected, under the test's own data folder.
    std::string DevFile(const std::string& name) const { return dataDir() + "/dev/Units/" + name + ".json"; }

    UnitTestTool* tool = nullptr;
    std::unique_ptr<InputScript> input;
};

std::string Lower(std::string s) {
    // The character goes through unsigned char because tolower is undefined for negative values,
    // which a plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// One row per troop template, in the resource folder's order, each holding its stats file; the
// row templates stay hidden, and loading the list again replaces the rows.
TEST_F(UnitTestSceneTest, EveryTroopTemplateGetsARowWithItsStatsFile) {
    std::vector<std::string> templates;
    for (const auto& entry : std::filesystem::directory_iterator(GameResources() + "/UnitsPrefabs"))
        if (entry.path().extension() == ".prefab") templates.push_back(entry.path().stem().string());
    // A directory is read in no fixed order, so the names are sorted before they are compared with
    // the rows one by one.
    std::sort(templates.begin(), templates.end());
    std::vector<std::string> titles;
    for (const auto& h : tool->prototypes) titles.push_back(h->textTitle->text);
    EXPECT_EQ(titles, templates);

    for (engine::Component* hidden : {static_cast<engine::Component*>(tool->prototypeCharItemUI.Get()),
                                      static_cast<engine::Component*>(tool->prototypeItemCastle.Get()),
                                      static_cast<engine::Component*>(tool->prototypeItemResource.Get())}) {
        ASSERT_NE(hidden, nullptr);
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << hidden->gameObject()->name();
    }
    const PrototypeItem* hoplite = Row("Roman_Hoplite");
    ASSERT_NE(hoplite, nullptr);
    EXPECT_EQ(hoplite->configData, GameDataUtility::LoadCharactersConfig("Roman_Hoplite"));
    EXPECT_EQ(hoplite->inputHitPoint->text(), "320");
    EXPECT_EQ(hoplite->inputBAT->text(), "1.2");
    EXPECT_EQ(hoplite->inputFoodCost->text(), std::to_string(hoplite->configData.hudStats.foodCost));
    EXPECT_FALSE(MarkersShown(hoplite));
    EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 5);
    const auto& list = engine::SceneManager::BuildList();
    EXPECT_EQ(std::find(list.begin(), list.end(), "UnitTest"), list.end()) << "the player's scene list leaves it out";

    // The rows share a parent with the row template, so that parent is kept to count them after
    // the second load.
    const engine::GameObject* content = tool->prototypeCharItemUI->gameObject()->parent();
    tool->LoadUnitList();
    Step(1);
    // Only active children with a row component count. The hidden template is skipped by that, and
    // rows left over from the first load would make the number too high.
    int rows = 0;
    for (const auto& child : content->children())
        if (child->activeSelf() && child->GetComponent<PrototypeItem>()) ++rows;
    EXPECT_EQ(rows, static_cast<int>(templates.size()));
    EXPECT_EQ(tool->prototypes.size(), templates.size());
}

// Clearing an input sets its field to 0 and shows reload and save; the population takes only
// whole numbers 0 to 255, so "300" typed one character at a time leaves 30; reload brings
// every input back and hides the two buttons.
TEST_F(UnitTestSceneTest, EditingMarksTheRowAndReloadPutsItBack) {
    PrototypeItem* row = Only("Roman_Hoplite");
    ASSERT_NE(row, nullptr);
    // A copy, because the row's own record is what the test watches for changes.
    const CharacterDataSet base = row->configData;
    std::vector<std::string> before;
    // The four inputs cover two battle stats and two of the HUD stats, among them the byte-sized
    // population.
    for (const engine::InputField* f : {row->inputHitPoint.Get(), row->inputPopulationCost.Get(), row->inputMS.Get(),
                                        row->inputPreparingDuration.Get()})
        before.push_back(f->text());

    Retype(row->inputHitPoint, "");
    EXPECT_EQ(row->tempConfigData.battleStats.hitPoint, 0.0f);
    EXPECT_TRUE(MarkersShown(row));

    Retype(row->inputPopulationCost, "300");
    // The box keeps what was typed although the last character was refused; only the record stops
    // at 30.
    EXPECT_EQ(row->inputPopulationCost->text(), "300");
    EXPECT_EQ(row->tempConfigData.hudStats.populationSlots, 30);
    Retype(row->inputMS, "fast");
    EXPECT_EQ(row->tempConfigData.battleStats.movementSpeed, 0.0f) << "the last text that read as a number was empty";
    Retype(row->inputPreparingDuration, "2.25");
    // An exact comparison works because 2.25 has an exact float value.
    EXPECT_EQ(row->tempConfigData.hudStats.preparingDuration, 2.25f);
    EXPECT_EQ(row->configData, base) << "edits go to the working record only";

    ASSERT_TRUE(input->Click(*row->buttonReload->gameObject(), 1, "reload"));
    EXPECT_EQ(row->tempConfigData, base);
    std::vector<std::string> after;
    for (const engine::InputField* f : {row->inputHitPoint.Get(), row->inputPopulationCost.Get(), row->inputMS.Get(),
                                        row->inputPreparingDuration.Get()})
        after.push_back(f->text());
    // The texts have to come back as well as the record, including "300" and "fast", which never
    // matched the record they stood beside.
    EXPECT_EQ(after, before);
    EXPECT_FALSE(MarkersShown(row));

    // Typing the old value back is no edit at all.
    Retype(row->inputHitPoint, "320");
    // While this was typed the value went through 0, 3 and 32, and each of those differs from the
    // base. The markers are gone at the end, so they follow the comparison with the base record
    // and not the fact that something was typed.
    EXPECT_FALSE(MarkersShown(row));
}

// A float takes exponents and fractions, an integer takes neither, and a byte must also lie
// between 0 and 255. So "1e3" is only a float, "256" is an integer but no byte, and "2147483648",
// one above the largest 32-bit integer, is again only a float. An empty text reads as 0 for all
// three, while a single space is refused.
TEST_F(UnitTestSceneTest, InputTextsReadAsTheirKindOrLeaveTheField) {
    struct Case {
        const char* text;
        bool isFloat, isInt, isByte;
        float f;
        int i;
    };
    const std::vector<Case> cases = {
        {"", true, true, true, 0, 0},           {"12", true, true, true, 12, 12},
        {" 7 ", true, true, true, 7, 7},        {"+3", true, true, true, 3, 3},
        {"1.5", true, false, false, 1.5f, 0},   {"-2", true, true, false, -2, -2},
        {"255", true, true, true, 255, 255},    {"256", true, true, false, 256, 256},
        {"1e3", true, false, false, 1000, 0},   {"2147483648", true, false, false, 2147483648.0f, 0},
        {"abc", false, false, false, 0, 0},     {"1.5x", false, false, false, 0, 0},
        {"nan", false, false, false, 0, 0},     {"inf", false, false, false, 0, 0},
        {" ", false, false, false, 0, 0},       {"-", false, false, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // 99 is no case's answer, so finding it afterwards proves that a refused text left the
        // variable alone.
        float f = 99;
        std::int32_t i = 99, b = 99;
        EXPECT_EQ(PrototypeRow::ParseFloat(c.text, f), c.isFloat);
        EXPECT_EQ(f, c.isFloat ? c.f : 99.0f);
        EXPECT_EQ(PrototypeRow::ParseInt(c.text, i), c.isInt);
        EXPECT_EQ(i, c.isInt ? c.i : 99);
        EXPECT_EQ(PrototypeRow::ParseByte(c.text, b), c.isByte);
        EXPECT_EQ(b, c.isByte ? c.i : 99);
    }
    // The display form uses no exponent, even for 1e6 and 0.0001, and is short enough that 1.2f
    // shows as "1.2" and not as its full binary expansion.
    const std::vector<std::pair<float, std::string>> shown = {
        {320, "320"}, {1.2f, "1.2"}, {0.75f, "0.75"}, {1e6f, "1000000"}, {0.0001f, "0.0001"}, {-2.5f, "-2.5"}};
    for (const auto& [value, text] : shown) {
        EXPECT_EQ(PrototypeRow::FloatText(value), text);
        float back = 0;
        EXPECT_TRUE(PrototypeRow::ParseFloat(PrototypeRow::FloatText(value), back));
        EXPECT_EQ(back, value) << "what an input shows reads back as the same value";
    }
}

// Save writes the working record where the developer can find it and only then hides the two
// buttons; the stats file itself is untouched, so the scene opened again shows its values.
TEST_F(UnitTestSceneTest, SaveWritesTheRecordToTheDataFolderAndSaysWhere) {
    hellas::test::LogCapture log;
    PrototypeItem* row = Only("Roman_Hoplite");
    ASSERT_NE(row, nullptr);
    Retype(row->inputHitPoint, "400");
    Retype(row->inputFoodCost, "95");
    ASSERT_TRUE(MarkersShown(row));
    ASSERT_TRUE(input->Click(*row->buttonSave->gameObject(), 1, "save"));
    // The write does not run inside the click. Finish waits for it, and the frame after lets the
    // row take in the result and hide its buttons.
    engine::FileWriter::Instance().Finish();
    Step(1);
    EXPECT_FALSE(MarkersShown(row));
    // A successful save makes the working record the new base, so a later reload goes back to 400
    // and not to 320.
    EXPECT_EQ(row->configData, row->tempConfigData);

    std::string text;
    // Read from disk again, so the check covers what was stored and not what the row still holds
    // in memory.
    ASSERT_TRUE(engine::FileSystem::ReadAllText(DevFile("Roman_Hoplite"), text));
    CharacterDataSet written;
    engine::JsonRecord::FromText(text, written, "written");
    EXPECT_EQ(written, row->tempConfigData);
    EXPECT_EQ(written.battleStats.hitPoint, 400.0f);
    EXPECT_EQ(written.hudStats.foodCost, 95);
    EXPECT_TRUE(log.Contains(DevFile("Roman_Hoplite"))) << "the log says where it went";
    EXPECT_EQ(tool->textStatus->text, "Roman_Hoplite saved to " + DevFile("Roman_Hoplite")) << "and so does the screen";

    // The rows are filled from the stats files, not from the developer's folder, so the saved 400
    // does not come back.
    Open();
    EXPECT_EQ(Row("Roman_Hoplite")->inputHitPoint->text(), "320");
}

// A write that fails keeps the markers up and the base record as it was, and says so whatever
// the log switch; a name that would leave the folder writes nothing anywhere.
TEST_F(UnitTestSceneTest, AFailedOrRefusedSaveStoresNothingAndKeepsTheMarkers) {
    hellas::test::LogCapture log;
    // A plain file now has the name of the folder the save needs, so the folder cannot be made and
    // the write fails.
    ASSERT_TRUE(engine::FileSystem::WriteAllTextAtomic(dataDir() + "/dev", "a file where the folder would go"));
    PrototypeItem* row = Only("Roman_Hoplite");
    ASSERT_NE(row, nullptr);
    const CharacterDataSet base = row->configData;
    Retype(row->inputHitPoint, "400");
    ASSERT_TRUE(input->Click(*row->buttonSave->gameObject(), 1, "save"));
    engine::FileWriter::Instance().Finish();
    Step(1);
    EXPECT_TRUE(MarkersShown(row));
    // The base must stay at the old values: if it took the edit, the markers would have nothing
    // left to compare and a reload would bring back 400.
    EXPECT_EQ(row->configData, base);
    EXPECT_TRUE(log.Contains("not saved")) << "the tester is told";
    // Searching backwards from position 0 can match only at the start, so this checks how the
    // status begins and leaves the system's own reason open.
    EXPECT_EQ(tool->textStatus->text.rfind("Roman_Hoplite not saved: ", 0), 0u) << tool->textStatus->text;

    for (const char* name : {"../Escape", "a/b", "..", "", "tab\there"}) {
        SCOPED_TRACE(name);
        std::string answeredError;
        // Kept apart from the error text, so that a callback that never ran can be told from one
        // that ran with an empty error.
        bool answered = false;
        GameDataUtility::SaveCharacterConfig(name, base, [&](const std::string&, const std::string& error) {
            answered = true;
            answeredError = error;
        });
        engine::FileWriter::Instance().Finish();
        EXPECT_TRUE(answered);
        EXPECT_FALSE(answeredError.empty());
    }
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/dev/Escape.json"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "/Escape.json"));
}

// The filter shows exactly the rows whose names contain the text in any letter case, stacked
// from the top; an empty filter shows them all.
TEST_F(UnitTestSceneTest, TheNameFilterShowsMatchingRowsInAnyCase) {
    // Typed in capitals while the names are in mixed case, so a filter that minds letter case
    // would miss rows such as Bowman.
    Filter("MAN");
    std::set<std::string> shown, expected;
    for (const auto& h : tool->prototypes) {
        if (h->gameObject()->activeSelf()) shown.insert(h->TemplateName());
        if (Lower(h->TemplateName()).find("man") != std::string::npos) expected.insert(h->TemplateName());
    }
    EXPECT_EQ(shown, expected);
    // Without this the comparison above would also pass if both sets were empty.
    EXPECT_TRUE(expected.count("Bowman") && expected.count("Persia_Woman_Hoplite") && expected.count("SwordMan"));

    // Row positions go downwards from 0, so a positive value can stand for no row seen yet, and
    // the first visible row is then expected at 0. Each row sets the place of the next: with a
    // height of 100 and a spacing of 10, the second would belong at -110.
    float top = 1.0f;
    for (const auto& h : tool->prototypes) {
        if (!h->gameObject()->activeSelf()) continue;
        auto* rect = h->GetComponent<engine::RectTransform>();
        const float y = rect->anchoredPosition().y;
        EXPECT_NEAR(y, top > 0 ? 0.0f : top, 0.01f) << h->TemplateName() << ": no gap where hidden rows were";
        top = y - rect->rect().height - tool->rowSpacing;
    }

    Filter("");
    for (const auto& h : tool->prototypes) EXPECT_TRUE(h->gameObject()->activeSelf()) << h->TemplateName();
}

// Time scale is twice the slider's value: 0.5 plays at normal speed and 0 stops time.
TEST_F(UnitTestSceneTest, TheSliderSetsTwiceItsValueAsTimeScale) {
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the scene opens at normal speed";
    // The zero comes last on purpose, since the check below needs time to be stopped already.
    for (const auto& [slider, scale] : std::vector<std::pair<float, float>>{{0.5f, 1.0f}, {1.5f, 3.0f}, {0.0f, 0.0f}}) {
        tool->sliderTiming->SetValue(slider);
        Step(1);
        EXPECT_EQ(engine::Time::timeScale(), scale) << slider;
    }
    const double frozen = engine::Time::time();
    Step(10);
    EXPECT_EQ(engine::Time::time(), frozen);
}

// A spawn carries the edited battle stats, the chosen talent levels and costume, on the side its
// button passes, within two units of that side's spawn point; it defends while the toggle is off
// and every troop on the field attacks once it is switched on. Clear empties the field.
TEST_F(UnitTestSceneTest, SpawnedTroopsTakeTheRowsChoicesAndTheToggleBehaviour) {
    // Filtering first brings the row into view, so the clicks on its buttons and lists can reach
    // it.
    PrototypeItem* row = Only("Roman_Hoplite");
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->dropdownsTalent.size(), 3u);
    EXPECT_EQ(row->dropdownsTalent[1]->options(),
              (std::vector<std::string>{"TALENT_HOPLITE_2_ID Level 0", "TALENT_HOPLITE_2_ID Level 1",
                                        "TALENT_HOPLITE_2_ID Level 2", "TALENT_HOPLITE_2_ID Level 3"}));
    EXPECT_EQ(row->dropdownCostume->options(),
              (std::vector<std::string>{"None", "Demeter", "Achlys", "Chronos", "Ares", "Hades", "China", "Germany",
                                        "Spain", "Roman", "JoanofArc"}));
    Retype(row->inputHitPoint, "123");
    // The second talent list starts at level 0, so option 2 is level 2. The costume list starts
    // with "None", so option 4 is Ares. The first talent is left alone and should arrive as level
    // 0.
    Choose(row->dropdownsTalent[1], 2);
    Choose(row->dropdownCostume, 4);

    ASSERT_TRUE(input->Click(*row->buttonSpawnLeft->gameObject(), 1, "spawn left"));
    ASSERT_TRUE(input->Click(*row->buttonSpawnRight->gameObject(), 1, "spawn right"));
    std::vector<Troop*> troops = Troops();
    ASSERT_EQ(troops.size(), 2u);
    for (std::size_t i = 0; i < troops.size(); ++i) {
        Troop* t = troops[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(t->gameObject()->name(), "Roman_Hoplite");
        // The left button spawns for team 1 and the right one for team 2. The troops come back in
        // that order, so the index plus one is the team.
        EXPECT_EQ(t->TeamIndex(), i + 1);
        EXPECT_EQ(t->CurrentBehaviour(), TroopBehaviours::Defense);
        EXPECT_EQ(t->BaseBattleStats().hitPoint, 123.0f) << "the edited stats, not the file's";
        ASSERT_EQ(t->Talents().size(), 3u);
        EXPECT_EQ(t->Talents()[0]->Level(), 0);
        EXPECT_EQ(t->Talents()[1]->Level(), 2);
        EXPECT_EQ(t->ClothSet()->SetType(), TroopClothSets::Ares);
    }

    ASSERT_TRUE(input->Click(*tool->toggleAutoAttack->gameObject(), 1, "auto attack"));
    // These two were spawned while the toggle was off, so the switch has to reach troops that are
    // already on the field.
    for (Troop* t : Troops()) EXPECT_EQ(t->CurrentBehaviour(), TroopBehaviours::Attack);
    ASSERT_TRUE(input->Click(*row->buttonSpawnLeft->gameObject(), 1, "spawn left"));
    troops = Troops();
    ASSERT_EQ(troops.size(), 3u);
    // The third troop was spawned after the switch and has to start out attacking without another
    // click.
    EXPECT_EQ(troops.back()->CurrentBehaviour(), TroopBehaviours::Attack);
    ASSERT_TRUE(input->Click(*tool->toggleAutoAttack->gameObject(), 1, "auto attack"));
    for (Troop* t : Troops()) EXPECT_EQ(t->CurrentBehaviour(), TroopBehaviours::Defense);

    ASSERT_TRUE(input->Click(*tool->buttonClear->gameObject(), 1, "clear"));
    // The cleared troops are gone only after a frame has run.
    Step(1);
    EXPECT_TRUE(Troops().empty());
}

// The spread: anywhere in the two-unit square beyond the spawn point along x and z, at ground
// level, facing as the point does.
TEST_F(UnitTestSceneTest, SpawnsSpreadOverTwoUnitsFromTheSpawnPoint) {
    const CharacterDataSet record = GameDataUtility::LoadCharactersConfig("Ghoul");
    // The side number is used directly as the index of the spawn point, here 2.
    const engine::Transform& point = tool->spawnPoints[2]->transform();
    // The limits start far outside any real position, so the first spawn sets all four.
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // If the offsets are even and independent, the chance that 24 of them stay within one unit on
    // an axis is about 25 in 2 to the power of 24, so the spread checks below should not fail by
    // chance.
    for (int i = 0; i < 24; ++i) {
        tool->SpawnTroop("Ghoul", record, {}, TroopClothSets::None, 2);
        Troop* t = Troops().back();
        const engine::Vector3 p = t->transform().position();
        EXPECT_NEAR(p.y, 0.0f, 1e-4f);
        EXPECT_EQ(t->transform().rotation(), point.rotation());
        minX = std::min(minX, p.x - point.position().x);
        maxX = std::max(maxX, p.x - point.position().x);
        minZ = std::min(minZ, p.z - point.position().z);
        maxZ = std::max(maxZ, p.z - point.position().z);
    }
    EXPECT_GE(minX, 0.0f);
    EXPECT_LE(maxX, 2.0f);
    EXPECT_GE(minZ, 0.0f);
    EXPECT_LE(maxZ, 2.0f);
    EXPECT_GT(maxX - minX, 1.0f) << "spread, not stacked";
    EXPECT_GT(maxZ - minZ, 1.0f);

    // A template without talents leaves every talent list disabled and sends no levels.
    PrototypeItem* ghoul = Only("Ghoul");
    ASSERT_NE(ghoul, nullptr);
    for (const auto& list : ghoul->dropdownsTalent) {
        EXPECT_FALSE(list->enabled());
        EXPECT_TRUE(list->options().empty());
    }
    // Starts with an entry in it, so the last check fails if the callback never runs.
    std::vector<std::int32_t> sent{99};
    // Takes the place of the row's own callback, so the levels are caught here and no troop is
    // spawned.
    ghoul->cbOnSpawn = [&](const CharacterDataSet&, const std::vector<std::int32_t>& levels, TroopClothSets, std::int32_t) {
        sent = levels;
    };
    ghoul->InvokeSpawnCb(1);
    EXPECT_TRUE(sent.empty());
}

// Drawn by the software renderer: troops spawned on either side stand in the strip of field
// between the top bar and the rows, where the tester sees them, and are drawn there.
TEST_F(UnitTestSceneTest, SpawnedTroopsShowBetweenTheBarAndTheRows) {
    constexpr int kW = 960, kH = 540;
    auto device = engine::SdlRenderDevice::CreateOffscreen(kW, kH);
    ASSERT_NE(device, nullptr);
    engine::RenderDevice::SetCurrent(device.get());
    // Runs a frame so that the current state is drawn, then copies the pixels out of the device.
    auto shoot = [&] {
        Step(1);
        std::vector<std::uint8_t> pixels;
        int w = 0, h = 0;
        EXPECT_TRUE(device->ReadPixels(pixels, w, h));
        return pixels;
    };
    // The picture of the field before any spawn, which the later one is compared with.
    const std::vector<std::uint8_t> empty = shoot();
    const CharacterDataSet record = GameDataUtility::LoadCharactersConfig("Roman_Hoplite");
    tool->SpawnTroop("Roman_Hoplite", record, {}, TroopClothSets::None, 1);
    tool->SpawnTroop("Roman_Hoplite", record, {}, TroopClothSets::None, 2);
    const std::vector<std::uint8_t> shot = shoot();

    auto* camera = FindObject<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    // The layout is measured for a height of 1080, so at 540 the scale is 0.5. The bar then ends
    // at 540 - 50 = 490 and the rows reach up to 280, which leaves the pixels from 280 to 490 for
    // the field.
    const float scale = static_cast<float>(kH) / 1080.0f;
    const float barBottom = kH - 100 * scale, rowsTop = 560 * scale;  // pixels from the bottom
    for (Troop* t : Troops()) {
        SCOPED_TRACE(t->TeamIndex());
        const engine::Vector3 feet = camera->WorldToScreenPoint(t->transform().position());
        // A point 1.5 units above the feet stands in for the head.
        const engine::Vector3 head = camera->WorldToScreenPoint(t->transform().position() + engine::Vector3(0, 1.5f, 0));
        EXPECT_GT(feet.y, rowsTop);
        EXPECT_LT(head.y, barBottom);
        EXPECT_GT(feet.x, 0.0f);
        EXPECT_LT(feet.x, static_cast<float>(kW));
        int changed = 0;
        // Screen points count upwards from the bottom while the pixel rows start at the top, so
        // the height is turned over. The middle between feet and head gives a spot on the body.
        const int cx = static_cast<int>(feet.x), cy = kH - 1 - static_cast<int>((feet.y + head.y) / 2);
        // The window is 21 by 21, or 441 pixels, so the check below wants a little under a tenth
        // of it to have changed.
        for (int y = cy - 10; y <= cy + 10; ++y)
            for (int x = cx - 10; x <= cx + 10; ++x) {
                // Each pixel takes four bytes, row after row. Two of them are compared, and their
                // differences must add up to more than 40, so slight changes in shade do not
                // count.
                const std::size_t at = (static_cast<std::size_t>(y) * kW + static_cast<std::size_t>(x)) * 4;
                if (std::abs(int(shot[at]) - int(empty[at])) + std::abs(int(shot[at + 1]) - int(empty[at + 1])) > 40)
                    ++changed;
            }
        EXPECT_GT(changed, 40) << "the troop is drawn where it stands";
    }
    // The engine holds only a raw pointer to the device, which is destroyed when the test returns,
    // so the pointer is taken back first.
    engine::RenderDevice::SetCurrent(nullptr);
}

}  // namespace
