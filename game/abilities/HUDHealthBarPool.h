/*
 * Binds the generic object pool to health bar behaviours, as a component.
 */
#pragma once
#include "game/abilities/HUDHealthBarBehaviour.h"
#include "game/frame/ObjectPool.h"

class HUDHealthBarPool : public ObjectPool<HUDHealthBarBehaviour> {
    HELLAS_COMPONENT(HUDHealthBarPool)
};
