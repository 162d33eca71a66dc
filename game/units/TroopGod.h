#pragma once
#include "game/units/Troop.h"

// A god or hero: a leader that judges its neighbourhood and holds a leader point of its side.
class TroopGod : public Troop {
    HELLAS_COMPONENT(TroopGod)
public:
    static void Reflect(engine::TypeBuilder<TroopGod>&) {}
    // Gods and heroes keep their looks whatever they wear.
    bool CostumeChangesLook() const override { return false; }
};
