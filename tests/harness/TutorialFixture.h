#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "game/data/TutorialScriptableObject.h"
#include "game/panels/Tutorial.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {

// The runner plays `steps` in place of the game's own list, until the loader's cache is cleared.
void ServeTutorialSteps(std::vector<TutorialStep> steps);
// No lesson at all: for the screens' own tests, whatever the checkpoint.
inline void ServeNoTutorial() { ServeTutorialSteps({}); }
// The game's own list again, for whatever runs next in the process.
void ForgetTutorialSteps();

// A tutorial runner with the shipped look's parts built in code (overlay, frame with its button
// and appear clip, arrow, speech body with its two hidden hints, hand), over a screen with one
// button under the overlay, playing a step list the test serves in place of the game's own. The
// resources are the fixture's own: the texts "TUT_STEP_1".."TUT_STEP_3" read "Lesson 1".., the
// scene "Lessons" holds the bus and the save queue, and so does "Next".
class TutorialFixture : public EngineFixture {
protected:
    static constexpr float FrameAppearSeconds = 0.25f;

    void SetUp() override;
    void TearDown() override;

    // A step on `target` with no waits of its own.
    static TutorialStep Lesson(const std::string& target, bool isCheckpoint = true);
    void ServeSteps(std::vector<TutorialStep> steps) { ServeTutorialSteps(std::move(steps)); }
    // The runner and the screen; `Target` is the button under the overlay.
    void MakeRunner();
    // From the saved checkpoint, as the home screen starts it.
    void StartAt(int checkpoint);
    // Frames until the overlay is up and the frame's appear clip has ended.
    void UntilShown();
    // A tap on the frame's centre (the overlay's centre when the frame is hidden).
    void TapFrame();
    engine::Vector2 FramePoint() const;
    engine::Vector2 TargetPoint() const;
    bool Shown(const std::string& path) const;
    int Checkpoint() const;
    // The checkpoint in the save file, once every write has landed; -1 without a file.
    int SavedCheckpoint() const;

    TempDir res;
    Tutorial* runner = nullptr;
    engine::GameObject* target = nullptr;
    int targetClicks = 0;
    std::unique_ptr<InputScript> input;
};

}  // namespace hellas::test
