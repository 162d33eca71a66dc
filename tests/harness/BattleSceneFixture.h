#pragma once
#include <memory>

#include "game/data/StageScenarioScriptableObject.h"
#include "game/defs/DifficultyType.h"
#include "harness/EngineFixture.h"

class BattlefieldController;

namespace hellas::test {

// The game's own battle scene over a resources root of the test's: a copy of the game's
// resources, plus a stand-in environment scene "Level_02" whose roots carry a camera
// ("EnvCamera"), a collider ("EnvRock") and plain decoration ("EnvDecor").
class BattleSceneFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Stage 1 on normal as the game ships it: a record whose every template exists.
    static StageScenarioScriptableObject ShippedStage();
    // Serves `stage` as the record of stage `index` at that difficulty, chooses that battle and
    // opens the battle scene; the first frame of the opening has run.
    BattlefieldController* OpenStage(const StageScenarioScriptableObject& stage, int index = 5,
                                     DifficultyType difficulty = DifficultyType::NORMAL);
    // Frames until the stage intro is up (or `frames` have gone); true when it is.
    bool StepUntilIntro(int frames = 600);
    std::unique_ptr<TempDir> resources;
};

}  // namespace hellas::test
