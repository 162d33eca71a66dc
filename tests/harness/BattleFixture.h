#pragma once
#include <any>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Camera.h"
#include "game/data/UnitBattleStats.h"
#include "game/frame/TroopClothSets.h"
#include "harness/EngineFixture.h"

class Troop;
class TroopPool;
class CastlePool;
class VisualFXPool;
class VisualFXManager;
class BattleHUDManager;
class EventDispatcher;
class Castle;
namespace engine {
class NavMeshSurface;
}

namespace hellas::test {

// A minimal battle: a ground with a navigation surface, the troop, effect, bar and text pools
// (effects, bars and texts from the game's own templates), and a side-view main camera. Tests
// spawn bare units from a template with the stats and side they need, step frames and read the
// units' state. Later work adds its own templates through AddUnitTemplates.
class BattleFixture : public EngineFixture {
protected:
    void SetUp() override;

    // The troop pool's own templates; the default is "BareUnit": a troop with a capsule 2 high
    // and nothing else. Each new child must be an inactive object carrying a Troop.
    virtual void AddUnitTemplates(engine::GameObject* troopPool);
    // A template child of the troop pool, inactive, with a Troop and a capsule collider.
    static engine::GameObject* MakeUnitTemplate(engine::GameObject* troopPool, const std::string& name);

    // Taken from the troop pool and prepared as a spawn does: side, talent levels, base stats and
    // Init while still inactive, then activated.
    Troop* SpawnUnit(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position = {},
                     std::span<const std::int32_t> talentLevels = {}, const std::string& templateName = "BareUnit");
    static UnitBattleStats Stats(float hitPoint, float attackDamage = 10.0f, float damageBlock = 0.0f,
                                 float baseAttackTime = 1.0f);

    float Hp(const Troop* unit) const;
    // One of the player's troop kinds from "UnitsPrefabs", spawned as the battle does: side,
    // costume, talents, stats and Init while still inactive.
    Troop* SpawnKind(const std::string& kind, std::uint8_t team, const engine::Vector3& position = {},
                     TroopClothSets set = TroopClothSets::None, const UnitBattleStats& stats = Stats(100));
    // A castle of that side, not pooled, standing at the position.
    Castle* AddCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position);
    // Posts of TroopKill on the fixture's bus since the test began (as the unit manager posts
    // them when a spawned troop's hit points first reach zero).
    int troopKills = 0;
    // A digest of what can be seen of the troops this frame: place, hit points, state, clip and
    // whether each is on the field. Equal digests frame by frame mean the same fight.
    static std::uint64_t StateHash(std::span<Troop* const> troops);
    // Set before SetUp to have spawned troops post TroopKill.
    bool postTroopKills = false;
    // A static box standing on the ground (an obstacle for walking and steering); the
    // navigation mesh is built again around it.
    engine::GameObject* AddWall(const engine::Vector3& center, const engine::Vector3& size);
    // "AnimatedUnit": a troop whose model child carries an animator, with the troop clips in
    // every slot of its animation set (Idle, Walk, Run, Attack1, ... Death).
    static engine::GameObject* MakeAnimatedTemplate(engine::GameObject* troopPool, const std::string& name);

    TroopPool* troopPool = nullptr;
    CastlePool* castlePool = nullptr;
    TroopPool* kindPool = nullptr;  // made by the first SpawnKind
    VisualFXPool* fxPool = nullptr;
    VisualFXManager* fxManager = nullptr;
    BattleHUDManager* hud = nullptr;
    engine::Camera* camera = nullptr;
    engine::GameObject* ground = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    EventDispatcher* bus = nullptr;

    // Castles
    // A castle template laid out as the game's are, written in the same form: "Model" first
    // (boxes and a sphere, each a piece that breaks off), then "Wheel_i", "ArcherPos_i" on the
    // walls, "Gate" (its scale the gate's width and depth), "HitImpact" and "FormationGrid".
    static engine::GameObject* MakeCastleTemplate(engine::GameObject* pool, const std::string& name, int wheels,
                                                  int archerPlaces);
    // Taken from a pool of laid-out templates ("Fortress": 2 wheels, 4 wall places; "Keep": no
    // wheels, 6 wall places), made on first use, which then is the scene's castle pool.
    Castle* SpawnLaidOutCastle(std::uint8_t team, float hitPoint, const engine::Vector3& position,
                               std::int32_t food = 0, const std::string& templateName = "Fortress",
                               const engine::Quaternion& rotation = engine::Quaternion::identity);
    CastlePool* laidOutCastlePool = nullptr;

private:
    void OnTroopKill(engine::Component*, const std::any&) { ++troopKills; }
};

}  // namespace hellas::test
