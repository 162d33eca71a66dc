/*
 * Surfaces mark the world's mesh as stale when enabled or disabled, while BuildNavMesh rebuilds it
 * at once.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/nav/NavMeshWorld.h"

namespace engine {

HELLAS_REGISTER_COMPONENT(NavMeshSurface, engine::Component)

void NavMeshSurface::OnEnable() { World::Current().Module<NavMeshWorld>().MarkDirty(); }

// A world without the module has nothing to mark.
void NavMeshSurface::OnDisable() {
    if (auto* nav = World::Current().FindModule<NavMeshWorld>()) nav->MarkDirty();
}

bool NavMeshSurface::BuildNavMesh() { return World::Current().Module<NavMeshWorld>().Rebuild(); }

}  // namespace engine
