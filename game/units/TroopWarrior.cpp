#include "game/units/TroopWarrior.h"

HELLAS_REGISTER_COMPONENT(TroopWarrior, Troop)

void TroopWarrior::Reflect(engine::TypeBuilder<TroopWarrior>& t) { t.Field("sortingOrder", &TroopWarrior::sortingOrder); }

void TroopWarrior::OnEnable() {
    Troop::OnEnable();
    DefensePosition = transform().position();
    DefenseDirection = transform().forward();
}

void TroopWarrior::OnDisable() {
    Troop::OnDisable();
    needSteadyPosition = false;
    maxRoammingDur = 0.0f;
    maxDistAllow = 0.0f;
}
