#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "game/defs/UnitEnums.h"
#include "harness/EngineFixture.h"

class BattlefieldController;
class Castle;
class StageScenarioScriptableObject;
class TeamManager;
class Troop;
namespace hellas::sim {
class BattleScenario;
}

namespace hellas::test {

// A campaign fight driven by the battle controller: the whole-battle scenario (the game's own
// troop and castle templates) with a stage record on the controller and both castles as the
// record names them. Tests start the controller's routines and step game time.
class CampaignFightFixture : public EngineFixture {
public:
    CampaignFightFixture();
    ~CampaignFightFixture() override;

protected:
    void SetUp() override;
    void TearDown() override;

    // A record with the enemy castle "EnemyCastle_Ch1" and no lines, waves or bosses.
    static std::shared_ptr<StageScenarioScriptableObject> Stage();
    // Builds both castles from the record; an empty castle name leaves the enemy without one.
    void StartStage(std::shared_ptr<const StageScenarioScriptableObject> stage, std::int32_t playerFood = 0);
    engine::RoutineHandle Launch(engine::Routine routine);
    // Steps frames until the condition holds or the seconds of game time run out.
    bool StepUntil(const std::function<bool()>& done, double seconds);
    // Active troops of that side, in pool order.
    std::vector<Troop*> SideTroops(std::uint8_t team) const;
    // A troop of that side spawned and registered through its team manager.
    Troop* Recruit(std::uint8_t team, AllTroopName name);
    Castle* BotCastle() const;
    double Now() const;

    std::unique_ptr<sim::BattleScenario> battle;
    BattlefieldController* controller = nullptr;
    TeamManager* player = nullptr;
    TeamManager* bot = nullptr;
};

}  // namespace hellas::test
