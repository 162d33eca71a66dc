#include "game/abilities/Hunting.h"

#include "game/units/DeadDeer.h"
#include "game/units/TroopHunter.h"
#include "game/units/UnitSearches.h"

HELLAS_REGISTER_COMPONENT(Hunting, Ability)

void Hunting::Reflect(engine::TypeBuilder<Hunting>& t) {
    t.Field("foodPerSec", &Hunting::foodPerSec).Field("foodPerSecsLevels", &Hunting::foodPerSecsLevels);
}

void Hunting::Awake() {
    Ability::Awake();
    ownerFarmer = dynamic_cast<TroopHunter*>(owner);
}

void Hunting::OnDisable() {
    Ability::OnDisable();
    BonusFoodPerSec = 0.0f;
    // Back to the template's rate before the next spawn's talents read it, so a pooled hunter
    // gets the same bonus as a new one and keeps no rate of an earlier owner's level.
    foodPerSec = templateFoodPerSec;
}

void Hunting::CopyTemplateValues(const TemplateCopy& copy) {
    Ability::CopyTemplateValues(copy);
    copy(foodPerSec, templateFoodPerSec);
}

DeadDeer* Hunting::LastDeerDeterminated() const { return lastDeerDeterminated.Get(); }

bool Hunting::CheckIsReady() { return ownerFarmer && ownerFarmer->HoldingFoods <= 0.0f; }

DeadDeer* Hunting::FindDeerBeside() { return UnitSearches::AnyDeadDeerBeside(owner); }

Unit* Hunting::DetermineTarget() {
    DeadDeer* deer = FindDeerBeside();
    lastDeerDeterminated.Reset(deer);
    return deer;
}

void Hunting::OnUpdate(float deltaTime) {
    DeadDeer* deer = lastDeerDeterminated.Get();
    if (!ownerFarmer || !deer) return;
    // The deer's remaining store does not limit a harvest.
    const float amount = (foodPerSec + BonusFoodPerSec) * deltaTime;
    ownerFarmer->HoldingFoods += amount;
    deer->TakeDamage(ownerFarmer, amount, 0.0f);
}

void Hunting::OnEnd() {
    if (!ownerFarmer || ownerFarmer->HoldingFoods <= 0.0f) return;
    if (ownerFarmer->CurrentBehaviour() != TroopBehaviours::Evade) ownerFarmer->SetCurrentBehaviour(TroopBehaviours::Defense);
}

void Hunting::Init(std::int32_t level) { foodPerSec = GetValue(level, foodPerSecsLevels, foodPerSec); }
