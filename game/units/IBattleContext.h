#pragma once
#include <cstdint>

#include "engine/math/Vector3.h"
#include "game/frame/EnabledRegistry.h"

class IBattleCamera;
class IFormationGrid;
class StageScenarioScriptableObject;
class TeamManager;

// What units and skills ask of the battle they fight in, without knowing the battle's classes.
// The running battle registers itself while it is enabled; with none (menus, bare unit scenes)
// Current() is null and each caller does without.
class IBattleContext : public EnabledRegistry<IBattleContext> {
public:
    static constexpr std::uint8_t PLAYER_TEAM = 1;
    static constexpr std::uint8_t BOT_TEAM = 2;
    // World left for the enemy side, world right for every other number.
    static engine::Vector3 TeamDirection(std::uint8_t team) {
        return team == BOT_TEAM ? engine::Vector3(-1, 0, 0) : engine::Vector3(1, 0, 0);
    }

    // The player's manager for side 1, the enemy's for side 2, none for any other number.
    virtual TeamManager* GetTeamManager(std::uint8_t team) const = 0;
    virtual TeamManager* GetTeamEnemyManager(std::uint8_t team) const = 0;
    // The formation grid of that side's manager; none for any other number or before its castle is set up.
    virtual IFormationGrid* GetFormationGrid(std::uint8_t team) const = 0;
    // The campaign stage being played; none in Olympus and Hell battles.
    virtual const StageScenarioScriptableObject* StageData() const = 0;
    // None in scenes without the battle camera.
    virtual IBattleCamera* BattleCamera() const = 0;
    // The order the HUD's attack button gives: every player troop to the attack.
    virtual void OrderPlayerAttack() = 0;

protected:
    ~IBattleContext() = default;
};
