#pragma once
#include "engine/core/GameObject.h"
#include "engine/reflect/MathCodec.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

// A flat walkable field for the navigation mesh: a rectangle at the object's height, `size`
// wide in x and z around the object's position plus `center`; with no size of its own, the top
// of the ground collider on the same object. When a scene has loaded, the mesh is built from
// every surface in the loaded scenes, cut by the solid colliders of static objects on
// `layerMask` that rise above the ground by more than `agentMaxClimb`; the agent settings of the
// first surface shape the mesh. Enabling or disabling a surface rebuilds it before the next frame.
class NavMeshSurface : public Component {
    HELLAS_COMPONENT(NavMeshSurface)
public:
    Vector3 center;
    Vector3 size{20.0f, 0.0f, 20.0f};
    int layerMask = -1;
    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float cellSize = 0.2f;
    // The most agents the scene's crowd holds at once: room for them is made when the mesh is
    // built, so that agents joining in battle never make the crowd grow.
    int maxAgents = 256;

    static void Reflect(TypeBuilder<NavMeshSurface>& t) {
        t.Field("center", &NavMeshSurface::center)
            .Field("size", &NavMeshSurface::size)
            .Field("layerMask", &NavMeshSurface::layerMask)
            .Field("agentRadius", &NavMeshSurface::agentRadius)
            .Field("agentHeight", &NavMeshSurface::agentHeight)
            .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
            .Field("cellSize", &NavMeshSurface::cellSize)
            .Field("maxAgents", &NavMeshSurface::maxAgents);
    }

    // Rebuilds the world's mesh now (after moving obstacles, say). False when it could not be built.
    bool BuildNavMesh();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
