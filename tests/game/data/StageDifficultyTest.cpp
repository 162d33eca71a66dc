#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "harness/EngineFixture.h"

namespace hellas::test {
namespace {

using Json = nlohmann::json;

// The shipped campaign records, read as written: what one difficulty sends against the player
// compared with the one below it.
class StageDifficultyTest : public EngineFixture {
protected:
    static Json Record(const char* folder, const char* suffix, int stage) {
        char name[96];
        std::snprintf(name, sizeof name, "/StageScenarios/%s/StageScenario_%02d_%s.asset", folder, stage, suffix);
        std::ifstream file(GameResources() + name);
        EXPECT_TRUE(file) << name;
        return file ? Json::parse(file) : Json::object();
    }
    // `harder` begins with every element of `easier`, in order.
    static bool Extends(const Json& easier, const Json& harder) {
        if (easier.size() > harder.size()) return false;
        for (std::size_t i = 0; i < easier.size(); ++i)
            if (easier[i] != harder[i]) return false;
        return true;
    }
};

// Each wave of a harder difficulty is the easier one's with more troops behind, never other,
// heavier ones drawn apart (normal stage 23 once sent ogres and four-legged werewolves where hard
// sent skeletons, and was lost every time while hard was won). The reinforcements, castle and
// opponent's food only grow too. The first five stages are laid out by hand for a new player.
TEST_F(StageDifficultyTest, AHarderDifficultySendsWhatTheEasierOneDoesAndMore) {
    struct Step {
        const char *easierFolder, *easier, *harderFolder, *harder;
    } steps[] = {{"Easy", "easy", "Normal", "normal"}, {"Normal", "normal", "Hard", "hard"}};
    for (const Step& step : steps)
        for (int stage = 6; stage <= 53; ++stage) {
            SCOPED_TRACE(std::string(step.harder) + " stage " + std::to_string(stage));
            const Json easier = Record(step.easierFolder, step.easier, stage);
            const Json harder = Record(step.harderFolder, step.harder, stage);
            ASSERT_TRUE(easier.contains("waveScenarios") && harder.contains("waveScenarios"));
            const Json& lighter = easier["waveScenarios"];
            const Json& heavier = harder["waveScenarios"];
            ASSERT_EQ(lighter.size(), heavier.size());
            for (std::size_t w = 0; w < lighter.size(); ++w)
                EXPECT_TRUE(Extends(lighter[w]["troops"], heavier[w]["troops"]))
                    << "wave " << w << ": " << lighter[w]["troops"] << " against " << heavier[w]["troops"];
            EXPECT_TRUE(Extends(easier["botReinforcementTroops"], harder["botReinforcementTroops"]));
            EXPECT_GE(harder["castleHitPoint"].get<double>(), easier["castleHitPoint"].get<double>());
            EXPECT_GE(harder["botDefaultFoods"].get<int>(), easier["botDefaultFoods"].get<int>());
            EXPECT_LE(harder["playerDefaultFoods"].get<int>(), easier["playerDefaultFoods"].get<int>());
        }
}

}  // namespace
}  // namespace hellas::test
