#pragma once
#include "game/units/Castle.h"
#include "game/frame/ObjectPool.h"

class CastlePool : public ObjectPool<Castle> {
    HELLAS_COMPONENT(CastlePool)
public:
    // The scene's castle pool, or none.
    static CastlePool* Current();

protected:
    void Awake() override;
    void OnDestroy() override;
};
