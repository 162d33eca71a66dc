#pragma once
#include "game/units/Unit.h"

// A battle troop; taken from the troop pool by template name.
class Troop : public Unit {
    HELLAS_COMPONENT(Troop)
};
