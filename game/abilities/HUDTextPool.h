/*
 * Binds the generic object pool to floating battle texts, as a component.
 */
#pragma once
#include "game/abilities/HUDTextBehaviour.h"
#include "game/frame/ObjectPool.h"

class HUDTextPool : public ObjectPool<HUDTextBehaviour> {
    HELLAS_COMPONENT(HUDTextPool)
};
