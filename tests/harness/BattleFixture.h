#pragma once
#include <any>
#include <cstdint>
#include <span>
#include <string>

#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "game/data/UnitBattleStats.h"
#include "game/defs/TroopClothSets.h"
#include "game/defs/UnitEnums.h"
#include "game/frame/EventDispatcher.h"
#include "harness/CastleTemplates.h"
#include "harness/EngineFixture.h"
#include "harness/TroopTemplates.h"

class Troop;
class TroopPool;
class CastlePool;
class VisualFXPool;
class VisualFXManager;
class BattleHUDManager;
class Castle;
class BattlefieldController;
class TeamManager;
class DeadDeer;
class DeadDeerPool;
class UnitManager;
namespace engine {
class NavMeshSurface;
}

namespace hellas::test {

// A minimal battle: a ground with a navigation surface, the troop, castle, deer, effect, bar and
// text pools (effects, bars and texts from the game's own templates), and a side-view main
// camera. Tests spawn bare units from a template with the stats and side they need, step frames
// and read the units' state. Later work adds its own templates through AddUnitTemplates.
class BattleFixture : public EngineFixture, public TroopTemplates, public CastleTemplates {
protected:
    void SetUp() override;

    // The troop pool's own templates; the default is "BareUnit": a troop with a capsule 2 high
    // and nothing else, and "AnimatedUnit". Each new child must be an inactive object carrying a
    // Troop.
    virtual void AddUnitTemplates(engine::GameObject* troopPool);

    // Taken from the troop pool and prepared as a spawn does: side, talent levels, base stats and
    // Init while still inactive, then activated.
    Troop* SpawnUnit(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position = {},
                     std::span<const std::int32_t> talentLevels = {}, const std::string& templateName = "BareUnit");
    float Hp(const Troop* unit) const;
    // One of the player's troop kinds from "UnitsPrefabs", spawned as the battle does: side,
    // costume, talents, stats and Init while still inactive.
    Troop* SpawnKind(const std::string& kind, std::uint8_t team, const engine::Vector3& position = {},
                     TroopClothSets set = TroopClothSets::None, const UnitBattleStats& stats = Stats(100));
    // A dead deer from the fixture's deer pool (the unit manager's "DeadDeer" template of capsule
    // radius 0.5), prepared as a spawn does: hit points = food, every other stat 0.
    DeadDeer* SpawnDeer(const engine::Vector3& position, float food);
    // A castle of that side, not pooled, standing at the position.
    Castle* AddCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position);
    // Taken from a pool of laid-out templates ("Fortress": 2 wheels, 4 wall places; "Keep": no
    // wheels, 6 wall places), made on first use, which then is the scene's castle pool.
    Castle* SpawnLaidOutCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position,
                               std::int32_t food = 0, const std::string& templateName = "Fortress",
                               const engine::Quaternion& rotation = engine::Quaternion::identity);
    // A static box standing on the ground (an obstacle for walking and steering); the
    // navigation mesh is built again around it.
    engine::GameObject* AddWall(const engine::Vector3& center, const engine::Vector3& size);

    // Posts of TroopKill on the fixture's bus since the test began (as the unit manager posts
    // them when a spawned troop's hit points first reach zero).
    int troopKills = 0;
    // Set before SetUp to have troops spawned by SpawnUnit post TroopKill (the unit manager's
    // hook is taken off again otherwise).
    bool postTroopKills = false;
    TroopPool* troopPool = nullptr;
    CastlePool* castlePool = nullptr;
    TroopPool* kindPool = nullptr;  // made by the first SpawnKind
    CastlePool* laidOutCastlePool = nullptr;  // made by the first SpawnLaidOutCastle
    VisualFXPool* fxPool = nullptr;
    VisualFXManager* fxManager = nullptr;
    BattleHUDManager* hud = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* ground = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    EventDispatcher* bus = nullptr;
    // Unit manager: on the troop pool's object; the castle pool and a deer pool ("DeadDeer", a
    // lying capsule made in code) are found from it. SpawnUnit spawns through it.
    UnitManager* unitManager = nullptr;
    DeadDeerPool* deerPool = nullptr;

public:
    // Set before SetUp: the troop pool also holds the game's own troop kinds ("UnitsPrefabs"), so
    // the unit manager spawns real bowmen, hunters and gods by name.
    bool gameTroopKinds = false;
    // Spawned like SpawnUnit, facing its side's direction (side 1 along +X, side 2 along -X).
    Troop* SpawnFacingFront(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position,
                            const std::string& templateName);
    // A battle controller with both sides' team managers: side 1's anchor at x = -40 facing +X,
    // side 2's at x = 40 facing -X.
    BattlefieldController* AddBattlefield();
    TeamManager* playerSide = nullptr;
    TeamManager* botSide = nullptr;
    // Where the fixture's camera shows a world point, in screen pixels.
    engine::Vector2 ScreenOf(const engine::Vector3& world) const;

private:
    void AddUnitManager();
    void OnTroopKill(engine::Component*, const std::any&) { ++troopKills; }
};

}  // namespace hellas::test
