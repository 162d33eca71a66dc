#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PooledHandle.h"
#include "game/data/UnitBattleStats.h"
#include "game/units/IFormationGrid.h"

class Troop;
class TroopWarrior;

namespace hellas::test {

// Troop templates made in code, children of a troop pool's object, and what tests read of the
// troops spawned from them. A fixture takes these in as a base; a test may call them as
// `TroopTemplates::MakeUnitTemplate` on its own.
class TroopTemplates {
public:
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
    // "AnimatedUnit": a troop whose model child carries an animator, with the troop clips in
    // every slot of its animation set (Idle, Walk, Run, Attack1, ... Death).
    static engine::GameObject* MakeAnimatedTemplate(engine::GameObject* troopPool, const std::string& name);
    // Templates like MakeUnitTemplate's with a warrior or a god in place of the plain troop.
    static engine::GameObject* MakeWarriorTemplate(engine::GameObject* troopPool, const std::string& name);
    static engine::GameObject* MakeGodTemplate(engine::GameObject* troopPool, const std::string& name);
    // An animated troop carrying a TroopHunter, with "LeftHand" and "RightHand" bones, a "Meat"
    // piece in its right hand (left shown, for the hunter to hide; offset 0.2 forward and 0.1 up,
    // rolled 30 degrees) and carry clips of its own.
    // The caller adds its hunting skill.
    static engine::GameObject* MakeHunterTemplate(engine::GameObject* troopPool, const std::string& name);

    // A plain troop's stats, shared by the fixtures that spawn troops of their own.
    static UnitBattleStats Stats(float hitPoint, float attackDamage = 10.0f, float damageBlock = 0.0f,
                                 float baseAttackTime = 1.0f);
    // A digest of what can be seen of the troops this frame: place, hit points, state, clip and
    // whether each is on the field. Equal digests frame by frame mean the same fight.
    static std::uint64_t StateHash(std::span<Troop* const> troops);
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

}  // namespace hellas::test
