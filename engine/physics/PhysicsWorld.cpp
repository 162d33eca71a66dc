#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
constexpr int kInitialCells = 64;
constexpr int kMaxGridCells = 1024;  // per axis

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    const float half = kDefaultCellSize * kInitialCells * 0.5f;
    grid_.Reset(-half, -half, kDefaultCellSize, kInitialCells, kInitialCells);
}

void PhysicsWorld::PreUpdate() {
    StepBodies(Time::deltaTime());
    SyncTransforms();
}

std::uint32_t PhysicsWorld::NextStamp() {
    if (++stamp_ == 0) {
        for (Entry& e : entries_) e.stamp = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void PhysicsWorld::Add(Collider* c) {
    int slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<int>(entries_.size());
        entries_.emplace_back();
        hot_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.collider = c;
    e.id = c->stableId();
    e.shape = c->ComputeWorldShape();
    e.range = SpatialGrid::Range{};
    e.stamp = 0;
    c->slot_ = slot;
    c->world_ = this;
    ++live_;
    Place(slot);
}

void PhysicsWorld::Remove(Collider* c) {
    const int slot = c->slot_;
    if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].collider != c) return;
    Entry& e = entries_[slot];
    grid_.Remove(slot, e.range);
    e.collider = nullptr;
    e.range = SpatialGrid::Range{};
    free_.push_back(slot);
    c->slot_ = -1;
    c->world_ = nullptr;
    --live_;
}

// Puts an entry into the cells of its current box, leaving its old ones.
void PhysicsWorld::Place(int slot) {
    Entry& e = entries_[slot];
    const Bounds& b = e.shape.bounds;
    const SpatialGrid::Range r = grid_.RangeOf(b.min.x, b.min.z, b.max.x, b.max.z);
    const bool wasInGrid = e.range.overflow || e.range.x1 >= e.range.x0;
    hot_[slot].box = b;
    hot_[slot].layer = e.collider->layer();
    if (wasInGrid && r == e.range) return;
    if (wasInGrid) grid_.Remove(slot, e.range);
    grid_.Insert(slot, r);
    e.range = r;
    hot_[slot].x0 = r.x0;
    hot_[slot].z0 = r.z0;
}

void PhysicsWorld::Sync(int slot) {
    Entry& e = entries_[slot];
    e.shape = e.collider->ComputeWorldShape();
    Place(slot);
}

void PhysicsWorld::SyncTransforms() {
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].collider) Sync(static_cast<int>(i));
    // Too many colliders outside the grid: grow it around them.
    std::size_t fitting = 0;
    const float cell = grid_.cellSize();
    for (int slot : grid_.overflow()) {
        const Bounds& b = entries_[slot].shape.bounds;
        if (!Finite(b)) continue;
        const double cells = (std::floor(b.max.x / cell) - std::floor(b.min.x / cell) + 1.0) *
                             (std::floor(b.max.z / cell) - std::floor(b.min.z / cell) + 1.0);
        if (cells <= SpatialGrid::kMaxCells) ++fitting;
    }
    overflowFitting_ = fitting;
    if (fitting > 8) Refit();
}

void PhysicsWorld::Refit() {
    float minX = grid_.originX(), minZ = grid_.originZ();
    float maxX = minX + grid_.cellSize() * grid_.countX(), maxZ = minZ + grid_.cellSize() * grid_.countZ();
    for (const Entry& e : entries_) {
        if (!e.collider || !Finite(e.shape.bounds)) continue;
        const Bounds& b = e.shape.bounds;
        const float cells = std::ceil((b.max.x - b.min.x) / grid_.cellSize() + 1.0f) *
                            std::ceil((b.max.z - b.min.z) / grid_.cellSize() + 1.0f);
        if (cells > SpatialGrid::kMaxCells) continue;
        minX = std::min(minX, b.min.x);
        minZ = std::min(minZ, b.min.z);
        maxX = std::max(maxX, b.max.x);
        maxZ = std::max(maxZ, b.max.z);
    }
    float cell = kDefaultCellSize;
    const float margin = cell * 8.0f;
    minX -= margin;
    minZ -= margin;
    maxX += margin;
    maxZ += margin;
    cell = std::max(cell, std::max(maxX - minX, maxZ - minZ) / kMaxGridCells);
    const int nx = std::max(1, static_cast<int>(std::ceil((maxX - minX) / cell)));
    const int nz = std::max(1, static_cast<int>(std::ceil((maxZ - minZ) / cell)));
    grid_.Reset(minX, minZ, cell, nx, nz);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.collider) continue;
        e.range = SpatialGrid::Range{};
        Place(static_cast<int>(i));
    }
}

std::span<const PhysicsWorld::Found> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    found_.clear();
    if (!(radius >= 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z))
        return found_;
    const float r2 = radius * radius;
    auto consider = [&](int slot) {
        const Hot& h = hot_[slot];
        if (!LayerMask::Contains(layerMask, h.layer) || h.box.SqrDistance(center) > r2) return;
        const Entry& e = entries_[slot];
        const float d = e.shape.Distance(center);
        if (d <= radius) found_.push_back({d + 0.0f, e.id, e.collider});  // + 0 turns -0 into 0
    };
    const int qx0 = std::max(grid_.CellX(center.x - radius), 0), qz0 = std::max(grid_.CellZ(center.z - radius), 0);
    const int qx1 = std::min(grid_.CellX(center.x + radius), grid_.countX() - 1);
    const int qz1 = std::min(grid_.CellZ(center.z + radius), grid_.countZ() - 1);
    for (int z = qz0; z <= qz1; ++z)
        for (int x = qx0; x <= qx1; ++x)
            for (int slot : grid_.Cell(x, z)) {
                // An entry spanning several of these cells is taken in the first of them only.
                const Hot& h = hot_[slot];
                if (std::max(h.x0, qx0) == x && std::max(h.z0, qz0) == z) consider(slot);
            }
    for (int slot : grid_.overflow()) consider(slot);

    // Nearest first. Distances lie in [0, radius], so a counting pass into n equal buckets puts
    // them almost in order in linear time, and a straight insertion pass finishes the job within
    // each bucket. Distances are never negative, so their bits compare like them; the low half
    // of a key is the index, and exact ties go by id afterwards.
    const std::size_t n = found_.size();
    order_.resize(n);
    if (n > 1) {
        buckets_.assign(n + 1, 0);
        const float scale = radius > 0.0f ? static_cast<float>(n) / radius : 0.0f;
        auto bucketOf = [&](float d) { return std::min(n - 1, static_cast<std::size_t>(d * scale)); };
        for (std::size_t i = 0; i < n; ++i) ++buckets_[bucketOf(found_[i].distance) + 1];
        for (std::size_t b = 1; b <= n; ++b) buckets_[b] += buckets_[b - 1];
        for (std::size_t i = 0; i < n; ++i)
            order_[buckets_[bucketOf(found_[i].distance)]++] =
                (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(found_[i].distance)) << 32) | i;
        if (n <= 64) {
            for (std::size_t i = 1; i < n; ++i) {
                const std::uint64_t k = order_[i];
                std::size_t j = i;
                for (; j > 0 && order_[j - 1] > k; --j) order_[j] = order_[j - 1];
                order_[j] = k;
            }
        } else {
            // many hits crowded into a few buckets would make the insertion pass quadratic
            std::sort(order_.begin(), order_.end());
        }
    } else if (n == 1) {
        order_[0] = 0;
    }
    sorted_.resize(n);
    for (std::size_t i = 0; i < n; ++i) sorted_[i] = found_[order_[i] & 0xffffffffu];
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && sorted_[j].distance == sorted_[i].distance) ++j;
        if (j - i > 1)
            std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(i), sorted_.begin() + static_cast<std::ptrdiff_t>(j),
                      [](const Found& a, const Found& b) { return a.id < b.id; });
        i = j;
    }
    found_.swap(sorted_);
    return found_;
}

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    const Vector3 o = ray.origin, d = ray.direction;
    if (d.sqrMagnitude() < 0.5f || !(maxDistance >= 0.0f)) return false;
    float best = maxDistance;
    const Entry* bestEntry = nullptr;
    Vector3 bestNormal;
    const std::uint32_t stamp = NextStamp();
    auto test = [&](int slot) {
        Entry& e = entries_[slot];
        if (e.stamp == stamp) return;
        e.stamp = stamp;
        if (!LayerMask::Contains(layerMask, e.collider->gameObject()->layer)) return;
        float t;
        Vector3 n;
        if (!e.shape.Raycast(o, d, best, t, n)) return;
        if (t < best || (t == best && bestEntry && e.id < bestEntry->id)) {
            best = t;
            bestEntry = &e;
            bestNormal = n;
        }
    };
    for (int slot : grid_.overflow()) test(slot);

    // Walk the cells under the ray in order of entry (a 2D digital differential analyser).
    const float cell = grid_.cellSize();
    const float gx0 = grid_.originX(), gz0 = grid_.originZ();
    const float gx1 = gx0 + cell * grid_.countX(), gz1 = gz0 + cell * grid_.countZ();
    float tEnter = 0.0f, tExit = Mathf::Infinity;
    auto slab = [&](float oc, float dc, float lo, float hi) {
        if (std::fabs(dc) < 1e-12f) return oc >= lo && oc <= hi;
        float t1 = (lo - oc) / dc, t2 = (hi - oc) / dc;
        if (t1 > t2) std::swap(t1, t2);
        tEnter = std::max(tEnter, t1);
        tExit = std::min(tExit, t2);
        return tEnter <= tExit;
    };
    if (slab(o.x, d.x, gx0, gx1) && slab(o.z, d.z, gz0, gz1) && tEnter <= best) {
        const Vector3 p = o + d * tEnter;
        int ix = std::clamp(grid_.CellX(p.x), 0, grid_.countX() - 1);
        int iz = std::clamp(grid_.CellZ(p.z), 0, grid_.countZ() - 1);
        const int stepX = d.x > 0.0f ? 1 : -1, stepZ = d.z > 0.0f ? 1 : -1;
        auto boundary = [&](int i, int step, float origin0, float oc, float dc) {
            if (std::fabs(dc) < 1e-12f) return Mathf::Infinity;
            const float edge = origin0 + cell * static_cast<float>(step > 0 ? i + 1 : i);
            return (edge - oc) / dc;
        };
        float tMaxX = boundary(ix, stepX, gx0, o.x, d.x);
        float tMaxZ = boundary(iz, stepZ, gz0, o.z, d.z);
        const float dtX = std::fabs(d.x) < 1e-12f ? Mathf::Infinity : cell / std::fabs(d.x);
        const float dtZ = std::fabs(d.z) < 1e-12f ? Mathf::Infinity : cell / std::fabs(d.z);
        for (;;) {
            for (int slot : grid_.Cell(ix, iz)) test(slot);
            const float tNext = std::min(tMaxX, tMaxZ);
            if (tNext > best || tNext > tExit) break;
            if (tMaxX < tMaxZ) {
                ix += stepX;
                tMaxX += dtX;
            } else {
                iz += stepZ;
                tMaxZ += dtZ;
            }
            if (ix < 0 || iz < 0 || ix >= grid_.countX() || iz >= grid_.countZ()) break;
        }
    }
    if (!bestEntry) return false;
    hit.collider = bestEntry->collider;
    hit.distance = best;
    hit.point = o + d * best;
    hit.normal = bestNormal;
    return true;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return;
    if (ignore) {
        ignore_[a] |= 1u << b;
        ignore_[b] |= 1u << a;
    } else {
        ignore_[a] &= ~(1u << b);
        ignore_[b] &= ~(1u << a);
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return (ignore_[a] & (1u << b)) != 0;
}

bool PhysicsWorld::Verify(std::string* error) const {
    std::vector<SpatialGrid::Range> ranges(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        if (!e.collider) continue;
        const Bounds& b = e.shape.bounds;
        const SpatialGrid::Range expected = grid_.RangeOf(b.min.x, b.min.z, b.max.x, b.max.z);
        if (!(expected == e.range)) {
            if (error) *error = "collider " + std::to_string(e.id) + " is filed under a stale range";
            return false;
        }
        ranges[i] = e.range;
    }
    return grid_.Verify(ranges, error);
}

void PhysicsWorld::StepBodies(float dt) {
    for (std::size_t i = 0, n = bodies_.size(); i < n; ++i)
        if (Rigidbody* b = bodies_[i]) b->Step(*this, dt);
    if (bodiesHaveHoles_) {
        std::erase(bodies_, nullptr);
        bodiesHaveHoles_ = false;
    }
}

// ---------------------------------------------------------------- facade

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask) {
    auto found = World::Current().Module<PhysicsWorld>().OverlapSphere(center, radius, layerMask);
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (const auto& f : found) out.push_back(f.collider);
    return out;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask) {
    auto found = World::Current().Module<PhysicsWorld>().OverlapSphere(center, radius, layerMask);
    const std::size_t n = std::min(found.size(), results.size());
    for (std::size_t i = 0; i < n; ++i) results[i] = found[i].collider;
    return static_cast<int>(n);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    return World::Current().Module<PhysicsWorld>().Raycast(ray, hit, maxDistance, layerMask);
}

void Physics::SyncTransforms() { World::Current().Module<PhysicsWorld>().SyncTransforms(); }
Vector3 Physics::gravity() { return World::Current().Module<PhysicsWorld>().gravity; }
void Physics::SetGravity(const Vector3& g) { World::Current().Module<PhysicsWorld>().gravity = g; }
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World::Current().Module<PhysicsWorld>().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World::Current().Module<PhysicsWorld>().GetIgnoreLayerCollision(a, b);
}

}  // namespace engine
