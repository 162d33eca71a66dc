/*
 * Runs the data tool's stage-gold, copy-skills and promo-json commands on temporary files and
 * checks the exit status, the output and the files. Asset files are compared as whole text, so
 * inputs and expected results go through the same formatting, and the ordered JSON type keeps
 * their keys in the order written. Where the tool refuses, the tests expect status 1, and the
 * asset tests also check that a file kept its old content.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "harness/EngineFixture.h"
#include "e2e/RunGame.h"

namespace {

using Json = nlohmann::ordered_json;

// A file that cannot be opened reads as an empty string, so a comparison with an expected asset
// fails instead of throwing.
std::string Read(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// As the data generator writes the assets.
std::string Asset(const Json& j) { return j.dump(1) + "\n"; }

// Only the gold varies; the other fields are there so that a rewrite that drops, changes or
// reorders them shows up in the comparison.
Json Stage(int gold) {
    return {{"$type", "StageScenarioScriptableObject"}, {"introHeader", "STORYMODE_1_INTRO_CAP"}, {"goldBonus", gold},
            {"castleHitPoint", 900.0}};
}

// The folder is quoted for the shell but args is not, so one string can carry a command and its
// options as separate words.
hellas::test::RunResult Tool(const hellas::test::TempDir& resources, const std::string& args) {
    return hellas::test::RunCommand(std::string("'") + HELLAS_DATATOOL_BINARY + "' --resources '" + resources.path() +
                                    "' " + args);
}

// The data tools run as a developer runs them, on a resources folder of the test's own.
TEST(DataToolTest, StageGoldRewritesOnlyTheGoldOfPairedStages) {
    hellas::test::TempDir res;
    const int normal[] = {7, 5, 3};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "StageScenario_0" + std::to_string(i + 1);
        res.Write("StageScenarios/Normal/" + n + "_normal.asset", Asset(Stage(normal[i])));
        // The starting gold of 1 is none of the values expected below, so a file the tool skipped
        // cannot pass.
        res.Write("StageScenarios/Easy/" + n + "_easy.asset", Asset(Stage(1)));
        res.Write("StageScenarios/Hard/" + n + "_hard.asset", Asset(Stage(1)));
    }
    auto r = Tool(res, "stage-gold easy");
    ASSERT_EQ(r.status, 0) << r.output;
    r = Tool(res, "stage-gold hard");
    ASSERT_EQ(r.status, 0) << r.output;
    // These fit half and one and a half times the normal gold, with ties going to the even number:
    // 7 gives 3.5 and 10.5, so 4 and 10; 5 gives 2.5 and 7.5, so 2 and 8; 3 gives 1.5 and 4.5, so
    // 2 and 4.
    const int easy[] = {4, 2, 2}, hard[] = {10, 8, 4};
    for (int i = 0; i < 3; ++i) {
        const std::string n = "StageScenario_0" + std::to_string(i + 1);
        EXPECT_EQ(Read(res.File("StageScenarios/Easy/" + n + "_easy.asset")), Asset(Stage(easy[i]))) << n;
        EXPECT_EQ(Read(res.File("StageScenarios/Hard/" + n + "_hard.asset")), Asset(Stage(hard[i]))) << n;
    }

    // an easy stage with no normal one beside it: nothing changes
    res.Write("StageScenarios/Easy/StageScenario_04_easy.asset", Asset(Stage(1)));
    r = Tool(res, "stage-gold easy");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("fewer than the 4"), std::string::npos) << r.output;
    EXPECT_EQ(Read(res.File("StageScenarios/Easy/StageScenario_04_easy.asset")), Asset(Stage(1)));
}

TEST(DataToolTest, CopySkillsWritesTheConvertedTemplatesOrNoneAtAll) {
    hellas::test::TempDir res;
    // The troop itself is component 0 and its abilities follow, so the first ability is at index
    // 1, where the expected result below is edited.
    auto troop = [](int unitType, Json abilities) {
        Json doc = {{"name", "T"}, {"components", Json::array({{{"$type", "TroopHunter"}, {"unitType", unitType}}})}};
        for (auto& a : abilities) doc["components"].push_back(a);
        return doc;
    };
    const Json hunter = troop(1, Json::array({{{"$type", "Hunting"}, {"foodPerSecsLevels", {10, 20}}}}));
    const Json china = troop(1, Json::array({{{"$type", "Hunting"}, {"foodPerSecsLevels", {1}}}}));
    const Json wrong = troop(1, Json::array({{{"$type", "RazorFocus"}}}));
    res.Write("UnitsPrefabs/Hunter.prefab", Asset(hunter));
    res.Write("UnitsPrefabs/China_Hunter.prefab", Asset(china));
    res.Write("UnitsPrefabs/Wrong_Hunter.prefab", Asset(wrong));

    // The convertible China_Hunter is named before the one that is refused, so a tool that wrote
    // each file as it went would already have changed it.
    auto r = Tool(res, "copy-skills --default Hunter --convert China_Hunter Wrong_Hunter");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("Wrong_Hunter"), std::string::npos) << r.output;
    EXPECT_EQ(Read(res.File("UnitsPrefabs/China_Hunter.prefab")), Asset(china)) << "no file changes on a refusal";

    r = Tool(res, "copy-skills --default Hunter --convert China_Hunter");
    ASSERT_EQ(r.status, 0) << r.output;
    Json expected = china;
    // The levels are replaced as a whole, from one entry to the default's two. The canShowUI key
    // is in neither template, so the conversion adds it, after the existing keys.
    expected["components"][1]["foodPerSecsLevels"] = {10, 20};
    expected["components"][1]["canShowUI"] = true;
    EXPECT_EQ(Read(res.File("UnitsPrefabs/China_Hunter.prefab")), Asset(expected));
}

TEST(DataToolTest, APromoListTurnedIntoTextAndBackIsTheSameList) {
    hellas::test::TempDir dir;
    const Json list = Json::array({{{"00", "promo_a"}, {"01", 2}}, {{"00", "promo_b"}, {"01", 1}}});
    dir.Write("list.json", list.dump(2));
    // Standard error is dropped because this output is compared to the byte and then fed back to
    // the tool.
    auto r = hellas::test::RunCommand(std::string("'") + HELLAS_DATATOOL_BINARY + "' promo-json get-list '" +
                                      dir.File("list.json") + "' 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output, R"([{"00":"promo_a","01":2},{"00":"promo_b","01":1}])" "\n");
    dir.Write("value.txt", r.output);
    r = hellas::test::RunCommand(std::string("'") + HELLAS_DATATOOL_BINARY + "' promo-json parse-list '" +
                                 dir.File("value.txt") + "' 2>/dev/null");
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Json::parse(r.output), list);

    // Valid JSON, but a single object where a list is needed.
    dir.Write("bad.txt", R"({"00":"a"})");
    r = hellas::test::RunCommand(std::string("'") + HELLAS_DATATOOL_BINARY + "' promo-json parse-list '" +
                                 dir.File("bad.txt") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("not a promo list"), std::string::npos) << r.output;
}

}  // namespace
