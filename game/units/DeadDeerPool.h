#pragma once
#include "game/units/DeadDeer.h"
#include "game/frame/ObjectPool.h"

class DeadDeerPool : public ObjectPool<DeadDeer> {
    HELLAS_COMPONENT(DeadDeerPool)
};
