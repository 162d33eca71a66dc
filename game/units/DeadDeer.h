#pragma once
#include "game/units/Unit.h"

// A dead deer that hunters harvest; taken from its pool by template name.
class DeadDeer : public Unit {
    HELLAS_COMPONENT(DeadDeer)
};
