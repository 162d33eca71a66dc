/*
 * Keeps a handle to the dead-deer pool that woke last; a pool being destroyed clears it only when
 * it is that one.
 */
#include "game/units/DeadDeerPool.h"

HELLAS_REGISTER_COMPONENT(DeadDeerPool, engine::Component)

namespace {
engine::Handle<DeadDeerPool> gCurrent;
}

DeadDeerPool* DeadDeerPool::Current() { return gCurrent.Get(); }

void DeadDeerPool::Awake() {
    ObjectPool<DeadDeer>::Awake();
    gCurrent.Reset(this);
}

void DeadDeerPool::OnDestroy() {
    if (gCurrent.Get() == this) gCurrent.Reset();
    ObjectPool<DeadDeer>::OnDestroy();
}
