#pragma once
#include <string>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "engine/core/Routine.h"
#include "game/abilities/Ability.h"

// The caster calls a pack of demon wolves that hold its defence point, attack, and fall after
// a fixed time unless the caster leaves the field first.
class SummonDemonWolf : public Ability {
    HELLAS_COMPONENT(SummonDemonWolf)
public:
    static void Reflect(engine::TypeBuilder<SummonDemonWolf>& t);
    static constexpr const char* WolfTemplate = "DemonWolf";

    void OnEventEmit(const std::string& eventName) override;

    // Wolves of this caster that have not fallen; one that went back to its pool reads as none.
    const std::vector<engine::PooledHandle<Troop>>& Summoned() const { return summoned; }
    int MaxUnit() const { return maxUnit; }
    float MaxLifeTime() const { return maxLifeTime; }
    // Settings for code and tests (templates set them through the field table).
    void SetMaxUnit(int v) { maxUnit = v; }
    void SetMaxLifeTime(float v) { maxLifeTime = v; }

protected:
    void OnDisable() override;

private:
    engine::Routine IELifeTime(engine::PooledHandle<Troop> wolf, float lifeTime);

    std::string vfxBeginSpawn;
    std::string vfxUnitAppear;
    int maxUnit = 5;
    float maxLifeTime = 15.0f;
    std::vector<engine::PooledHandle<Troop>> summoned;
};
