#pragma once
#include "game/units/Castle.h"
#include "game/frame/ObjectPool.h"

class CastlePool : public ObjectPool<Castle> {
    HELLAS_COMPONENT(CastlePool)
};
