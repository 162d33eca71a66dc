#pragma once
#include "game/abilities/VisualFXBehaviour.h"
#include "game/frame/ObjectPool.h"

class VisualFXPool : public ObjectPool<VisualFXBehaviour> {
    HELLAS_COMPONENT(VisualFXPool)
};
