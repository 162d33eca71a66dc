#include "game/units/TroopPool.h"

HELLAS_REGISTER_COMPONENT(TroopPool, engine::Component)

namespace {
engine::Handle<TroopPool> gCurrent;
}

TroopPool* TroopPool::Current() { return gCurrent.Get(); }

void TroopPool::Awake() {
    ObjectPool<Troop>::Awake();
    gCurrent.Reset(this);
    OnCreateInstance = [](Troop* t) { t->WarmForFight(); };
}

void TroopPool::OnDestroy() {
    if (gCurrent.Get() == this) gCurrent.Reset();
    ObjectPool<Troop>::OnDestroy();
}
