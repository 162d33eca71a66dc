#pragma once
#include "game/units/DeadDeer.h"
#include "game/frame/ObjectPool.h"

class DeadDeerPool : public ObjectPool<DeadDeer> {
    HELLAS_COMPONENT(DeadDeerPool)
public:
    // The scene's dead-deer pool, or none.
    static DeadDeerPool* Current();

protected:
    void Awake() override;
    void OnDestroy() override;
};
