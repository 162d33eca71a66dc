#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/PooledHandle.h"
#include "game/abilities/Ability.h"
#include "game/units/DeadDeer.h"

class TroopHunter;

// The hunter's gathering skill: while its cast plays beside a dead deer, food moves from the
// deer's store into the hunter's hands. It casts only with empty hands, so one cast is one load.
class Hunting : public Ability {
    HELLAS_COMPONENT(Hunting)
public:
    static void Reflect(engine::TypeBuilder<Hunting>& t);

    bool CheckIsReady() override;
    // The deer beside the hunter, remembered for the whole cast.
    Unit* DetermineTarget() override;
    void OnUpdate(float deltaTime) override;
    void OnEnd() override;
    void Init(std::int32_t level) override;

    // The rate of this spawn's level, before the talent bonus.
    float DefaultFoodPerSec() const { return foodPerSec; }
    const std::vector<float>& FoodPerSecsLevels() const { return foodPerSecsLevels; }
    DeadDeer* LastDeerDeterminated() const;
    TroopHunter* OwnerFarmer() const { return ownerFarmer; }

    // Raised by hunting-rate talents at spawn; cleared when the hunter leaves the field.
    float BonusFoodPerSec = 0.0f;

    // Settings for code and tests (templates set them through the field table).
    void SetFoodPerSec(float v) { foodPerSec = templateFoodPerSec = v; }
    void SetFoodPerSecsLevels(std::vector<float> levels) { foodPerSecsLevels = std::move(levels); }

protected:
    void Awake() override;
    void CopyTemplateValues(const TemplateCopy& copy) override;
    void OnDisable() override;
    // Where a cast looks for its deer.
    virtual DeadDeer* FindDeerBeside();

private:
    float foodPerSec = 50.0f;
    std::vector<float> foodPerSecsLevels;
    TroopHunter* ownerFarmer = nullptr;
    engine::PooledHandle<DeadDeer> lastDeerDeterminated;
    float templateFoodPerSec = 50.0f;
};
