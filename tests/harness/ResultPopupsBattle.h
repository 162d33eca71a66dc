#pragma once
#include "engine/core/GameObject.h"
#include "game/defs/DifficultyType.h"

class BattlefieldController;
class PopupDefeat;
class PopupVictory;

namespace hellas::test {

// A battle to end by hand in a scene of the test's own: a controller over a HUD holding the two
// result popups, both closed, as the battle's set-up leaves them.
class ResultPopupsBattle {
public:
    // A new battle of that stage (the last one is destroyed first): the selection, the stage
    // record from the loader's cache and the clock at `seconds`. The mode is the caller's choice.
    BattlefieldController* Open(DifficultyType difficulty, int stage, float seconds = 100.0f);
    // Destroys the battle (at the end of the frame, as every destroy) and forgets it.
    void Close();

    BattlefieldController* controller = nullptr;
    engine::GameObject* hud = nullptr;
    PopupVictory* victory = nullptr;
    PopupDefeat* defeat = nullptr;
};

}  // namespace hellas::test
