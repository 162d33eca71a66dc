#pragma once
#include <functional>
#include <memory>
#include <string>

#include "game/data/PlayerRoammingData.h"
#include "harness/EngineFixture.h"
#include "harness/InputScript.h"

namespace hellas::test {

// A player's road through the shipped scenes, over a fresh record, with nothing but clicks on
// what the window shows. The show-log switch is off, as a player has it. The lessons are left out
// unless the road is the tutorial's own.
class PlayerRoadFixture : public EngineFixture {
protected:
    virtual bool PlaysTutorial() const { return false; }
    void SetUp() override;
    void TearDown() override;

    bool Shown(const std::string& path);
    bool LoadingShown() const;
    // Frames until `done`, at most `seconds` of game time; false when it never came.
    bool Until(const std::function<bool()>& done, double seconds);
    // The same while a server answers: frames go on with real time passing, at most `realSeconds`.
    bool UntilAnswered(const std::function<bool()>& done, double realSeconds = 5.0);
    std::string ActiveScene() const;
    // A player back for more, saved for the next scene to load: stage 2 open, past the tutorial's
    // lessons and the check-in's seven days. `more` changes the record before it is saved.
    void SaveABackPlayer(const std::function<void(PlayerRoammingData&)>& more = {});
    // The game stops and starts again: what it saved is all the new run has.
    void NewRun();

    // A new player's first menu plays the intro; a click anywhere skips it.
    void SkipTheIntroVideo();
    // The stage loads behind its loading panel, then its intro waits for the player's click.
    void PassTheIntro();
    // The spawn bar's button of a troop kind, when it is shown and can be pressed.
    std::string SpawnButtonPath(const char* kind);
    // A plain way to win the first stage: two hunters for food, then the strongest troop the
    // food allows, and the attack order once the army outweighs the enemy's.
    void PlayOneDecision();

    std::unique_ptr<InputScript> input;
};

}  // namespace hellas::test
