#pragma once
#include <any>
#include <memory>
#include <cstdint>
#include <span>
#include <string>

#include "engine/render/Camera.h"
#include "game/data/UnitBattleStats.h"
#include "game/frame/TroopClothSets.h"
#include "game/data/StageScenarioScriptableObject.h"
#include "game/frame/DifficultyType.h"
#include "game/units/IFormationGrid.h"
#include "harness/EngineFixture.h"

class Troop;
class TroopPool;
class CastlePool;
class VisualFXPool;
class VisualFXManager;
class BattleHUDManager;
class EventDispatcher;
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
    // The same with the given troop kind in place of the plain troop.
    template <class Kind>
    static engine::GameObject* MakeKindTemplate(engine::GameObject* troopPool, const std::string& name) {
        engine::GameObject* t = MakeCapsuleTemplate(troopPool, name);
        t->AddComponent<Kind>();
        return t;
    }
    // An inactive child of the pool with the 2-high capsule and no troop yet.
    static engine::GameObject* MakeCapsuleTemplate(engine::GameObject* troopPool, const std::string& name);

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
    // Set before SetUp to have troops spawned by SpawnUnit post TroopKill (the unit manager's
    // hook is taken off again otherwise).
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

    // Unit manager: on the troop pool's object; the castle pool and a deer pool ("DeadDeer", a
    // lying capsule made in code) are found from it. SpawnUnit spawns through it.
    UnitManager* unitManager = nullptr;
    DeadDeerPool* deerPool = nullptr;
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
    void AddUnitManager();

    void OnTroopKill(engine::Component*, const std::any&) { ++troopKills; }

public:
    // Warriors and gods
    // Templates like MakeUnitTemplate's with a warrior or a god in place of the plain troop.
    static engine::GameObject* MakeWarriorTemplate(engine::GameObject* troopPool, const std::string& name);
    static engine::GameObject* MakeGodTemplate(engine::GameObject* troopPool, const std::string& name);
    // Spawned like SpawnUnit, facing its side's direction (side 1 along +X, side 2 along -X).
    Troop* SpawnFacingFront(const UnitBattleStats& stats, std::uint8_t team, const engine::Vector3& position,
                            const std::string& templateName);
    // A battle controller with both sides' team managers: side 1's anchor at x = -40 facing +X,
    // side 2's at x = 40 facing -X.
    BattlefieldController* AddBattlefield();
    TeamManager* playerSide = nullptr;
    TeamManager* botSide = nullptr;
    // Dead deer and hunters
protected:
    // A dead deer from the fixture's deer pool (the unit manager's "DeadDeer" template of capsule
    // radius 0.5), prepared as a spawn does: hit points = food, every other stat 0.
    DeadDeer* SpawnDeer(const engine::Vector3& position, float food);
    // An animated troop carrying a TroopHunter, with "LeftHand" and "RightHand" bones, a "Meat"
    // piece in its right hand (left shown, for the hunter to hide; offset 0.2 forward and 0.1 up,
    // rolled 30 degrees) and carry clips of its own.
    // The caller adds its hunting skill.
    static engine::GameObject* MakeHunterTemplate(engine::GameObject* troopPool, const std::string& name);
};

// Warriors and gods: a formation grid whose answers a test sets, counting the leaders it is asked
// to place.
class StubFormationGrid : public engine::Component, public IFormationGrid {
    HELLAS_COMPONENT(StubFormationGrid)
public:
    void CalculateWarriorsDefPos(const std::vector<engine::PooledHandle<TroopWarrior>>&) override {}
    bool ArrangeForLeader(Troop*) override {
        ++arrangeCalls;
        return arrangeResult;
    }
    engine::Transform* InstanceTransform() override { return &transform(); }
    FormationBox FormationBounds() const override { return bounds; }
    engine::Vector2 Spacing() const override { return spacing; }
    void SetSpacing(const engine::Vector2& s) override { spacing = s; }

    bool arrangeResult = false;
    int arrangeCalls = 0;
    FormationBox bounds;
    engine::Vector2 spacing;
};

// ---- h20a ----
// The game's own battle scene over a resources root of the test's: a copy of the game's
// resources, plus a stand-in environment scene "Level_02" whose roots carry a camera
// ("EnvCamera"), a collider ("EnvRock") and plain decoration ("EnvDecor").
class BattleSceneFixture : public EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;
    // Stage 1 on normal as the game ships it: a record whose every template exists.
    static StageScenarioScriptableObject ShippedStage();
    // Serves `stage` as the record of stage `index` at that difficulty, chooses that battle and
    // opens the battle scene; the first frame of the opening has run.
    BattlefieldController* OpenStage(const StageScenarioScriptableObject& stage, int index = 5,
                                     DifficultyType difficulty = DifficultyType::NORMAL);
    // Frames until the stage intro is up (or `frames` have gone); true when it is.
    bool StepUntilIntro(int frames = 600);
    std::unique_ptr<TempDir> resources;
};
// ---- end h20a ----

}  // namespace hellas::test
