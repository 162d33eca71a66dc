/*
 * Prefetches the pooled scene object at stage 1; other stages, or a null instance, do nothing.
 */
#include "game/frame/IPoolable.h"

#include "engine/core/GameObject.h"

void IPoolable::PrefetchStage(int stage) const {
    if (stage != 1) return;
    if (const engine::GameObject* g = Instance()) g->Prefetch();
}
