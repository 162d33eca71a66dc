#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "game/defs/DifficultyType.h"
#include "game/frame/EventDispatcher.h"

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

    // From now on what the battle's end posts on the bus (CompleteGame) is kept: a campaign's
    // outcome in completeGames, the other kinds' parameter in otherEnds.
    void Listen(EventDispatcher& bus);

    BattlefieldController* controller = nullptr;
    engine::GameObject* hud = nullptr;
    PopupVictory* victory = nullptr;
    PopupDefeat* defeat = nullptr;
    std::vector<bool> completeGames;
    std::vector<EventParam> otherEnds;

private:
    void OnCompleteGame(engine::Component*, const EventParam& param);
};

}  // namespace hellas::test
