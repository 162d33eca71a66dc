#pragma once
#include "game/defs/GameModeType.h"
#include "harness/EngineFixture.h"

class BattlefieldController;

namespace hellas::test {

// A battle as the game ships it, on its own environment, with the screen laid out at a window's
// size: for what only shows with the real ground, deer, fortress and look.
class ShippedBattleFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens the stage (campaign from 1, Olympus from 0, an endless night from 1), closes its
    // intro card and lets the battle run `seconds`; none when it never got that far.
    BattlefieldController* OpenShipped(GameModeType mode, int stage, double seconds);

    int screenWidth = 1280, screenHeight = 720;
};

}  // namespace hellas::test
