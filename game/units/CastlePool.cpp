/*
 * Keeps a handle to the castle pool that woke last; a dying pool clears it only if it still holds
 * it.
 */
#include "game/units/CastlePool.h"

HELLAS_REGISTER_COMPONENT(CastlePool, engine::Component)

namespace {
engine::Handle<CastlePool> gCurrent;
}

CastlePool* CastlePool::Current() { return gCurrent.Get(); }

void CastlePool::Awake() {
    ObjectPool<Castle>::Awake();
    gCurrent.Reset(this);
}

void CastlePool::OnDestroy() {
    if (gCurrent.Get() == this) gCurrent.Reset();
    ObjectPool<Castle>::OnDestroy();
}
