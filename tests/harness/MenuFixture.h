#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "game/data/PlayerRoammingData.h"
#include "harness/EngineFixture.h"

namespace hellas::test {

// The shipped menu scene over a record the test fills first, with the cached configuration and
// the process-wide state of the menus' panels put back after every test.
class MenuFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    PlayerRoammingData& Record();
    // Loads "Menu" and lets its start-up and loading panel pass.
    void OpenMenu();
    bool Shown(const std::string& path) const;
    std::string TextAt(const std::string& path) const;
};

}  // namespace hellas::test
