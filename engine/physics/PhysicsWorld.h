#pragma once
#include <array>
#include <cstdint>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SpatialGrid.h"

namespace engine {

class Rigidbody;

// The physics state of one world: the colliders in a uniform grid (and the static ones again in
// a grid of their own, for what blocks a character controller), the rigid bodies, gravity and
// which layers collide. Each frame before Update it steps the bodies on game time and then syncs
// into the grids the colliders whose pose, settings, layer or static flag changed.
// Running totals of the sphere queries, for the benchmarks.
struct PhysicsStats {
    std::uint64_t sphereQueries = 0;
    std::uint64_t collidersVisited = 0;  // grid entries the queries read
};

class PhysicsWorld : public WorldModule {
public:
    static constexpr ModuleId kId = ModuleId::Physics;
    static constexpr float kDefaultCellSize = 4.0f;

    PhysicsWorld();

    void PreUpdate() override;

    // Re-reads every collider's pose, refiling those that changed.
    void SyncTransforms();

    struct Found {
        float distance;
        std::uint64_t id;
        Collider* collider;
        void* user = nullptr;  // the collider's user value
    };
    // Colliders overlapping the sphere on the mask's layers (their objects' layers as of the last
    // sync), nearest surface first, equal distances by stable id; only the first `limit` of that
    // order. The returned span lives until the next query.
    std::span<const Found> OverlapSphere(const Vector3& center, float radius, int layerMask,
                                         std::size_t limit = SIZE_MAX);
    // The same without the colliders whose user tag is `skipTag` (none left out for 0): the
    // first `limit` of the others, so a crowd of left-out colliders takes no room.
    std::span<const Found> OverlapSphere(const Vector3& center, float radius, int layerMask, std::size_t limit,
                                         std::uint32_t skipTag);
    bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask);

    // Calls f(collider, shape) once for each collider whose synced box touches `box`, among the
    // colliders whose object was static at their last sync.
    template <class F>
    void ForEachStaticNear(const Bounds& box, F&& f) {
        ForEachIn(statics_, box, f);
    }

    Vector3 gravity{0.0f, -9.81f, 0.0f};
    void IgnoreLayerCollision(int a, int b, bool ignore);
    bool GetIgnoreLayerCollision(int a, int b) const;

    // Checks both grids against every registered collider's synced box, layer and static flag.
    bool Verify(std::string* error) const;
    std::size_t colliderCount() const { return live_; }
    const SpatialGrid& grid() const { return grid_; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Entry {
        Collider* collider = nullptr;
        std::uint64_t id = 0;
        WorldShape shape;
        SpatialGrid::Range range;  // the same in both grids
        std::uint32_t stamp = 0;
        // What the last sync read: a sync that reads the same again leaves the entry alone.
        Collider::ShapeKey key{};
        int layer = 0;
        std::uint32_t tag = 0;
        std::uint32_t room = 0;  // the grid cells it may stand in, as reserved when added
        bool isStatic = false;
    };

    template <class F>
    void ForEachIn(const SpatialGrid& grid, const Bounds& box, F& f) {
        const std::uint32_t stamp = NextStamp();
        grid.Visit(box.min.x, box.min.z, box.max.x, box.max.z, [&](int slot) {
            Entry& e = entries_[slot];
            if (e.stamp == stamp) return;
            e.stamp = stamp;
            const Bounds& b = e.shape.bounds;
            if (b.max.x < box.min.x || b.min.x > box.max.x || b.max.y < box.min.y || b.min.y > box.max.y ||
                b.max.z < box.min.z || b.min.z > box.max.z)
                return;
            f(e.collider, e.shape);
        });
    }

    void Add(Collider* c);
    void Remove(Collider* c);
    // Takes in a collider's new user value and tag.
    void Retag(int slot);
    // Re-reads a collider; only a changed one is recomputed and refiled.
    void Sync(int slot);
    void Place(int slot, bool wasInGrid);
    void Refit();
    std::uint32_t RoomFor(const Bounds& b) const;
    std::uint32_t NextStamp();
    void StepBodies(float dt);
    // The query's cells and the one holding its centre (clamped just outside the grid): an
    // item spanning several cells is taken in the one nearest the centre.
    struct CellClip {
        bool on = false;
        int x = 0, z = 0, qx0 = 0, qz0 = 0, qx1 = 0, qz1 = 0, cx = 0, cz = 0;
    };
    // A sphere query under way: the hits gathered so far, unordered, and a count of them by
    // distance, from which the distance that the nearest `keep` lie within is read.
    struct Candidate {
        float distance;
        int slot;
    };
    static constexpr int kDistanceBins = 32;
    struct Query {
        Vector3 center;
        int layerMask = 0;
        int skipTag = 0;
        std::size_t keep = 0;
        float slack = 0.0f;
        float within = 0.0f;   // hits farther than this cannot be among the nearest `keep`
        float box2 = 0.0f;     // squared bound on a box's distance for its shape to be measured
        float binScale = 0.0f;
        std::size_t count = 0;   // candidates gathered
        std::size_t binned = 0;  // of which counted in the bins
        std::array<std::uint32_t, kDistanceBins> bins{};
    };
    // Returns how many of the cell's items it read.
    std::size_t Scan(const SpatialGrid::Cell& cell, const CellClip& clip, Query& q);
    // Lowers q.within to the bin that holds the keep-th nearest hit gathered.
    void Narrow(Query& q);
    std::vector<Candidate> candidates_;

    SpatialGrid grid_;
    SpatialGrid statics_;
    std::vector<Entry> entries_;
    // Who each slot is, apart from the bulky entries, for the hits of a scan.
    struct Who {
        std::uint64_t id = 0;
        Collider* collider = nullptr;
        void* user = nullptr;
    };
    std::vector<Who> who_;
    std::vector<int> free_;
    std::size_t live_ = 0;
    std::size_t overflowFitting_ = 0;  // overflow items that a larger grid would hold
    std::size_t roomWanted_ = 0;       // the entries' room, summed
    std::uint32_t stamp_ = 0;
    void SortFound(const Query& q, std::size_t limit);

    std::vector<Found> found_;
    std::vector<std::uint64_t> keys_, order_;
    std::vector<std::size_t> buckets_;
    std::array<std::uint32_t, 32> ignore_{};
    std::vector<Rigidbody*> bodies_;
    bool bodiesHaveHoles_ = false;
    PhysicsStats stats_;

public:
    const PhysicsStats& Stats() const { return stats_; }
};

// The queries and settings of the current world's physics.
struct Physics {
    static constexpr int AllLayers = -1;
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;

    // Every collider touching the sphere, nearest first (distance to its surface, then stable id).
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius,
                                                int layerMask = DefaultRaycastLayers);
    // The same into the caller's buffer, without allocating: the nearest results.size() of them.
    // Returns how many were written.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results,
                                     int layerMask = DefaultRaycastLayers);
    // A hit with the user value its owner hung on the collider, read without touching it.
    struct Hit {
        Collider* collider = nullptr;
        void* userValue = nullptr;
    };
    // The same, leaving out the colliders tagged `skipTag` (none for 0) so that they take no room
    // in the buffer.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Hit> results,
                                     int layerMask = DefaultRaycastLayers, std::uint32_t skipTag = 0);
    // The first collider the ray enters within maxDistance. Colliders containing the origin are
    // not hit.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers);

    static void SyncTransforms();

    static Vector3 gravity();
    static void SetGravity(const Vector3& g);
    // Character controllers do not collide with colliders on an ignored pair of layers.
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
};

}  // namespace engine
