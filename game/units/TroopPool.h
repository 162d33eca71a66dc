#pragma once
#include "game/units/Troop.h"
#include "game/frame/ObjectPool.h"

class TroopPool : public ObjectPool<Troop> {
    HELLAS_COMPONENT(TroopPool)
};
