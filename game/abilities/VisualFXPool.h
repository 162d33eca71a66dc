/*
 * Turns the ObjectPool template into a component that pools VisualFXBehaviour objects.
 */
#pragma once
#include "game/frame/ObjectPool.h"
#include "game/units/VisualFXBehaviour.h"

class VisualFXPool : public ObjectPool<VisualFXBehaviour> {
    HELLAS_COMPONENT(VisualFXPool)
};
