/*
 * Gathers triangles with a walkable flag for each and turns them into one Detour tile. The Add
 * methods append corners and index triples to shared arrays. BuildNavMesh then runs Recast over
 * them in a fixed order: rasterize, filter, compact, erode, split into regions, outline, make
 * polygons, add height detail, pack for Detour. Every stage reads what an earlier one produced,
 * and a failed stage sets the error text and returns null.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <cmath>
#include <memory>

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

namespace engine {

namespace {
void PushVertex(std::vector<float>& verts, float x, float y, float z) { verts.insert(verts.end(), {x, y, z}); }
}  // namespace

// The corners must run in order around the edge: the quad is split along the a-c diagonal and gets
// one flag per triangle, so `walkable` stays a third the length of `tris`.
void NavMeshInput::AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, bool isWalkable) {
    // Taken before the corners are pushed. With one quad already held, base is 4 and the new
    // triangles are 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(verts.size() / 3);
    for (const Vector3* v : {&a, &b, &c, &d}) PushVertex(verts, v->x, v->y, v->z);
    tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    walkable.push_back(isWalkable ? 1 : 0);
    walkable.push_back(isWalkable ? 1 : 0);
}

// Only x and z of the base points count; their y is replaced by the two heights. The caps are
// triangle fans, so the base has to be convex. Fewer than three points add nothing.
void NavMeshInput::AddPrism(const std::vector<Vector3>& base, float bottom, float top) {
    const std::size_t n = base.size();
    if (n < 3) return;
    const int first = static_cast<int>(verts.size() / 3);
    // The bottom ring goes in first, so top corner N + i stands right above bottom corner i.
    for (float y : {bottom, top})
        for (const Vector3& p : base) PushVertex(verts, p.x, y, p.z);
    const int N = static_cast<int>(n);
    // The top cap is marked as blocking too, like the sides.
    auto tri = [&](int i, int j, int k) {
        tris.insert(tris.end(), {first + i, first + j, first + k});
        walkable.push_back(0);
    };
    // Each cap takes n - 2 triangles and the sides 2n: an octagon gives 6 + 6 + 16 = 28. The
    // bottom fan runs the other way round so that it faces down.
    for (int i = 1; i + 1 < N; ++i) {
        tri(0, i + 1, i);
        tri(N, N + i, N + i + 1);
    }
    for (int i = 0; i < N; ++i) {
        const int j = (i + 1) % N;
        tri(i, j, N + j);
        tri(i, N + j, N + i);
    }
}

// Corner i + 4 must lie above corner i, with both faces going round in the same direction; the
// side faces in the table depend on it.
void NavMeshInput::AddBox(const Vector3 c[8]) {
    const int first = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) PushVertex(verts, c[i].x, c[i].y, c[i].z);
    static constexpr int kFaces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    for (const auto& f : kFaces) {
        tris.insert(tris.end(), {first + f[0], first + f[1], first + f[2], first + f[0], first + f[2], first + f[3]});
        walkable.push_back(0);
        walkable.push_back(0);
    }
}

namespace {
// Recast objects come from its own allocator, so they are released through its free functions,
// here on every early return.
struct FreeHeightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct FreeCompact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct FreeContours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct FreePolyMesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct FreeDetail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
}  // namespace

// The caller owns the returned mesh and frees it with dtFreeNavMesh.
dtNavMesh* BuildNavMesh(const NavMeshInput& in, std::string& error) {
    if (in.tris.empty()) {
        error = "no walkable ground";
        return nullptr;
    }
    // False turns off Recast's logging and timers; failures are told only through `error`.
    rcContext ctx(false);
    rcConfig cfg{};
    // The lower bounds keep a zero or negative cell size from dividing by zero below.
    cfg.cs = std::max(0.02f, in.cellSize);
    cfg.ch = std::max(0.02f, in.cellSize * 0.5f);
    cfg.walkableSlopeAngle = 45.0f;
    // Rounded against the agent: height and radius up, climb down. With the defaults (cells 0.2
    // wide, 0.1 high) that makes 20 cells of height, 4 of climb and 3 of radius.
    cfg.walkableHeight = std::max(3, static_cast<int>(std::ceil(in.agentHeight / cfg.ch)));
    cfg.walkableClimb = std::max(0, static_cast<int>(std::floor(in.agentMaxClimb / cfg.ch)));
    cfg.walkableRadius = std::max(0, static_cast<int>(std::ceil(in.agentRadius / cfg.cs)));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Areas are counted in cells: at 0.2 a separate region under 64 cells, or 2.56 square units,
    // is dropped.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    // Detour polygons hold at most six vertices.
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    cfg.bmin[0] = in.min.x;
    cfg.bmin[1] = in.min.y;
    cfg.bmin[2] = in.min.z;
    cfg.bmax[0] = in.max.x;
    cfg.bmax[1] = in.max.y;
    cfg.bmax[2] = in.max.z;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // Multiplied as long long so that a huge area can't overflow past the check. At 0.2 a field of
    // 800 by 800 gives exactly 16,000,000 cells and still passes.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 16'000'000) {
        error = "the walkable area is empty or too large for its cell size";
        return nullptr;
    }

    std::unique_ptr<rcHeightfield, FreeHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "cannot allocate the height field";
        return nullptr;
    }
    // Walkability comes from the flags alone; neither slope nor winding of a triangle changes it.
    std::vector<unsigned char> areas(in.walkable.size());
    for (std::size_t i = 0; i < areas.size(); ++i) areas[i] = in.walkable[i] ? RC_WALKABLE_AREA : RC_NULL_AREA;
    if (!rcRasterizeTriangles(&ctx, in.verts.data(), static_cast<int>(in.verts.size() / 3), in.tris.data(), areas.data(),
                              static_cast<int>(areas.size()), *solid, cfg.walkableClimb)) {
        error = "cannot rasterize the geometry";
        return nullptr;
    }
    // This filter can mark spans walkable again, so it has to run before the ledge filter, whose
    // result it would otherwise undo.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, FreeCompact> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) {
        error = "cannot build the compact height field";
        return nullptr;
    }
    // The later stages read only the compact field.
    solid.reset();
    // Erosion comes first so that the regions already keep an agent's centre its radius away from
    // walls. The regions in turn grow from the distance field. The border is 0 because there is a
    // single tile.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
        !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "cannot build the walkable regions";
        return nullptr;
    }
    std::unique_ptr<rcContourSet, FreeContours> cset(rcAllocContourSet());
    if (!cset || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset)) {
        error = "cannot build the region outlines";
        return nullptr;
    }
    std::unique_ptr<rcPolyMesh, FreePolyMesh> pmesh(rcAllocPolyMesh());
    if (!pmesh || !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh)) {
        error = "cannot build the polygons";
        return nullptr;
    }
    std::unique_ptr<rcPolyMeshDetail, FreeDetail> dmesh(rcAllocPolyMeshDetail());
    // Heights are sampled from the compact field, which must therefore live until here.
    if (!dmesh ||
        !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
        error = "cannot build the height detail";
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "no walkable area is left once the obstacles and the agent radius are taken off";
        return nullptr;
    }
    // Area 0 is the walkable area; its flag bit is what area masks select.
    for (int i = 0; i < pmesh->npolys; ++i) {
        // Recast's walkable id is 63, too large to shift into 16 flag bits. As area 0 it gets flag
        // 1; a polygon with no flag would fail every query filter.
        if (pmesh->areas[i] == RC_WALKABLE_AREA) pmesh->areas[i] = 0;
        pmesh->flags[i] = static_cast<unsigned short>(1u << pmesh->areas[i]);
    }

    dtNavMeshCreateParams params{};
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // The agent sizes go in as world units here, not as cells.
    params.walkableHeight = in.agentHeight;
    params.walkableRadius = in.agentRadius;
    params.walkableClimb = in.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "cannot pack the mesh (too many vertices for one tile?)";
        return nullptr;
    }
    dtNavMesh* mesh = dtAllocNavMesh();
    // Once init succeeds the mesh owns the data block and frees it with itself; after a failure it
    // must be freed here.
    if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        dtFreeNavMesh(mesh);
        error = "cannot initialise the mesh";
        return nullptr;
    }
    return mesh;
}

}  // namespace engine
