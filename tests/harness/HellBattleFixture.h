#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "game/data/HellModeScriptableObject.h"
#include "game/defs/UnitEnums.h"
#include "game/frame/EventDispatcher.h"
#include "harness/BattleSceneFixture.h"

class Castle;
class Unit;

namespace hellas::test {

// The game's own battle scene opened in the endless mode, with a night table of the test's
// served as "HellModeSetting" and the player's record made anew.
class HellBattleFixture : public BattleSceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // `nights` nights, night n (from 1) one wave of `perWave` troops of kind troops[n - 1] (the
    // last kind for the nights past the list), sent and pushed after 0.1 s; 500 food, one
    // swordman, a chest chance of `treasureRate`.
    static HellModeScriptableObject Nights(int nights, std::vector<AllTroopName> troops = {AllTroopName::Ghoul},
                                           int perWave = 1, float treasureRate = 0.0f);
    // Chooses the endless mode at `index` and opens the battle scene; the first frame has run.
    BattlefieldController* OpenHell(const HellModeScriptableObject& setting, int index = 1);
    // Frames until a night intro is up, then closes it with its button: the title it showed, or
    // "" when none came within `frames`.
    std::string PassIntro(int frames = 900);
    // Steps until `count` enemies of the night are on the field (false when they do not come
    // within `seconds`), then fells them.
    bool KillNight(std::size_t count = 1, double seconds = 15.0);
    static void Fell(Unit* unit);
    Castle* PlayerCastle() const;
    // The chest popup's button or, with `byEscape`, the Escape key (the popup made closable by it).
    void CloseMessage(bool byEscape);
    // CompleteGame parameters posted since OpenHell.
    std::vector<EventParam> completeGames;
    BattlefieldController* battle = nullptr;

private:
    void OnCompleteGame(engine::Component*, const EventParam& param) { completeGames.push_back(param); }
};

}  // namespace hellas::test
