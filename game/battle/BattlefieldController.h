#pragma once
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "game/battle/BattlefieldUIController.h"
#include "game/frame/DifficultyType.h"
#include "game/frame/GameModeType.h"
#include "game/frame/UnloadableSingleton.h"

class IFormationGrid;
class StageScenarioScriptableObject;
class TeamManager;

// The battle scene's flow controller. The selection of the next battle is process-wide: the menu
// sets it before it loads the battle scene.
class BattlefieldController : public UnloadableSingleton<BattlefieldController> {
    HELLAS_COMPONENT(BattlefieldController)
public:
    static void Reflect(engine::TypeBuilder<BattlefieldController>& t);
    static constexpr std::uint8_t PLAYER_TEAM = 1;
    static constexpr std::uint8_t BOT_TEAM = 2;

    // -1 while nothing is chosen.
    static inline int ModeIndex = -1;
    static inline int StageIndex = -1;
    static inline int DifficultyIndex = -1;
    static inline bool needSaveWhenPause = false;

    static ::GameModeType GameModeType() { return static_cast<::GameModeType>(ModeIndex); }
    static ::DifficultyType DifficultyType() { return static_cast<::DifficultyType>(DifficultyIndex); }
    static int Stage() { return StageIndex; }

    // World left for the enemy side, world right for every other number.
    static engine::Vector3 TeamDirection(std::uint8_t team) {
        return team == BOT_TEAM ? engine::Vector3(-1, 0, 0) : engine::Vector3(1, 0, 0);
    }

    engine::Handle<TeamManager> PlayerTeamManager;
    engine::Handle<TeamManager> BotTeamManager;
    // The battle HUD; none in scenes without one.
    engine::Handle<BattlefieldUIController> uiController;
    BattlefieldUIController* UiController() const { return uiController.Get(); }

    // The player's manager for side 1, the enemy's for side 2, none for any other number.
    TeamManager* GetTeamManager(std::uint8_t team) const;
    TeamManager* GetTeamEnemyManager(std::uint8_t team) const;
    // The formation grid of that side's manager; none for any other number or before its castle is set up.
    IFormationGrid* GetFormationGrid(std::uint8_t team) const;

    // The campaign stage being played; none in Olympus and Hell battles.
    const StageScenarioScriptableObject* StageData() const { return stageData.get(); }
    void SetStageData(std::shared_ptr<const StageScenarioScriptableObject> data) { stageData = std::move(data); }

private:
    std::shared_ptr<const StageScenarioScriptableObject> stageData;
};
