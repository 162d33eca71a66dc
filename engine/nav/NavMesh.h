#pragma once
#include "engine/math/Vector3.h"

namespace engine {

struct NavMeshHit {
    Vector3 position;
    Vector3 normal;
    float distance = 0.0f;
    int mask = 0;
    bool hit = false;
};

// Queries on the current world's navigation mesh.
struct NavMesh {
    static constexpr int AllAreas = -1;

    // The nearest walkable point within maxDistance of `sourcePosition` on the areas of
    // `areaMask`; false (and hit.hit false) when there is none or no mesh.
    static bool SamplePosition(const Vector3& sourcePosition, NavMeshHit& hit, float maxDistance,
                               int areaMask = AllAreas);
};

}  // namespace engine
