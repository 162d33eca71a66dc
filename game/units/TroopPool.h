#pragma once
#include "game/units/Troop.h"
#include "game/frame/ObjectPool.h"

class TroopPool : public ObjectPool<Troop> {
    HELLAS_COMPONENT(TroopPool)
public:
    // The scene's troop pool, or none: troops read from it whether the units are paused.
    static TroopPool* Current();

protected:
    void Awake() override;
    void OnDestroy() override;
};
