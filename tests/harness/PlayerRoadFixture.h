#pragma once
#include <functional>
#include <memory>
#include <string>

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

    std::unique_ptr<InputScript> input;
};

}  // namespace hellas::test
