#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Vector3.h"

class dtNavMesh;

namespace engine {

// Triangles for one navigation mesh build: walkable ground and blocking obstacles, in world space.
struct NavMeshInput {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<std::uint8_t> walkable;  // per triangle
    Vector3 min, max;                     // the mesh's extent

    float agentRadius = 0.5f;
    float agentHeight = 2.0f;
    float agentMaxClimb = 0.4f;
    float cellSize = 0.2f;

    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, bool isWalkable);
    // A closed prism from a base polygon (counter-clockwise seen from above) between two heights.
    void AddPrism(const std::vector<Vector3>& base, float bottom, float top);
    // A closed box from its eight corners, bottom face first.
    void AddBox(const Vector3 corners[8]);
};

// Builds a single-tile mesh with Recast; null with `error` set on failure.
dtNavMesh* BuildNavMesh(const NavMeshInput& in, std::string& error);

}  // namespace engine
