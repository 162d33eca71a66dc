#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
constexpr int kInitialCells = 64;
constexpr int kMaxGridCells = 1024;  // per axis

bool Finite(const Bounds& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.z) && std::isfinite(b.max.x) && std::isfinite(b.max.z);
}

SpatialGrid::Item ItemOf(const WorldShape& s, int layer, std::uint32_t tag) {
    return {s.bounds, layer, s.kind, s.a, s.b, s.radius, tag};
}
}  // namespace

PhysicsWorld::PhysicsWorld() {
    const float half = kDefaultCellSize * kInitialCells * 0.5f;
    grid_.Reset(-half, -half, kDefaultCellSize, kInitialCells, kInitialCells);
    statics_.Reset(-half, -half, kDefaultCellSize, kInitialCells, kInitialCells);
    // Room for the scans a battle makes, so that a warm one never grows the query buffers.
    constexpr std::size_t kQueryRoom = 512;
    found_.reserve(kQueryRoom);
    sorted_.reserve(kQueryRoom);
    order_.reserve(kQueryRoom);
    buckets_.reserve(kQueryRoom + 1);
    cellOrder_.reserve(256);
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
        who_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.collider = c;
    e.id = c->stableId();
    e.range = SpatialGrid::Range{};
    e.stamp = 0;
    e.isStatic = false;
    c->slot_ = slot;
    c->world_ = this;
    ++live_;
    e.key = c->shapeKey();
    e.shape = c->ComputeWorldShape();
    e.layer = c->layer();
    e.tag = c->userTag();
    who_[slot] = {e.id, c, c->userValue()};
    Place(slot, false);
    // Room for wherever it may walk, made now rather than in some later frame.
    e.room = RoomFor(e.shape.bounds);
    roomWanted_ += e.room;
    grid_.ReserveRoom(roomWanted_);
}

void PhysicsWorld::Retag(int slot) {
    Entry& e = entries_[slot];
    const Collider* c = e.collider;
    who_[slot].user = c->userValue();
    if (e.tag == c->userTag()) return;
    e.tag = c->userTag();
    const SpatialGrid::Item item = ItemOf(e.shape, e.layer, e.tag);
    grid_.Update(slot, e.range, item);
    if (e.isStatic) statics_.Update(slot, e.range, item);
}

void PhysicsWorld::Remove(Collider* c) {
    const int slot = c->slot_;
    if (slot < 0 || slot >= static_cast<int>(entries_.size()) || entries_[slot].collider != c) return;
    Entry& e = entries_[slot];
    grid_.Remove(slot, e.range);
    if (e.isStatic) statics_.Remove(slot, e.range);
    e.collider = nullptr;
    e.range = SpatialGrid::Range{};
    e.isStatic = false;
    roomWanted_ -= e.room;
    e.room = 0;
    free_.push_back(slot);
    c->slot_ = -1;
    c->world_ = nullptr;
    --live_;
}

// Files an entry under the cells of its current box and its static flag, leaving its old ones.
void PhysicsWorld::Place(int slot, bool wasInGrid) {
    Entry& e = entries_[slot];
    const Bounds& b = e.shape.bounds;
    const SpatialGrid::Range r = grid_.RangeOf(b.min.x, b.min.z, b.max.x, b.max.z);
    const SpatialGrid::Item item = ItemOf(e.shape, e.layer, e.tag);
    const bool wasStatic = wasInGrid && e.isStatic;
    const GameObject* owner = e.collider->gameObject();
    const bool nowStatic = owner && owner->isStatic;
    if (wasInGrid && r == e.range) {
        grid_.Update(slot, r, item);
        if (wasStatic && nowStatic) statics_.Update(slot, r, item);
        else if (wasStatic) statics_.Remove(slot, r);
        else if (nowStatic) statics_.Insert(slot, r, item);
    } else {
        if (wasInGrid) grid_.Remove(slot, e.range);
        if (wasStatic) statics_.Remove(slot, e.range);
        grid_.Insert(slot, r, item);
        if (nowStatic) statics_.Insert(slot, r, item);
    }
    e.range = r;
    e.isStatic = nowStatic;
}

void PhysicsWorld::Sync(int slot) {
    Entry& e = entries_[slot];
    const Collider* c = e.collider;
    const Collider::ShapeKey key = c->shapeKey();
    const GameObject* owner = c->gameObject();
    const int layer = owner ? owner->layer : 0;
    const bool isStatic = owner && owner->isStatic;
    const bool moved = std::memcmp(key.data(), e.key.data(), sizeof key) != 0;
    if (!moved && layer == e.layer && isStatic == e.isStatic) return;
    if (moved) e.shape = c->ComputeWorldShape();
    e.key = key;
    e.layer = layer;
    Place(slot, true);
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
    statics_.Reset(minX, minZ, cell, nx, nz);
    roomWanted_ = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.collider) continue;
        e.range = SpatialGrid::Range{};
        e.isStatic = false;
        Place(static_cast<int>(i), false);
        e.room = RoomFor(e.shape.bounds);
        roomWanted_ += e.room;
    }
    grid_.ReserveRoom(roomWanted_);
}

// The cells a box of this size may cover wherever it stands (none past the grid's own limit:
// such an item lives in the overflow list).
std::uint32_t PhysicsWorld::RoomFor(const Bounds& b) const {
    if (!Finite(b)) return 0;
    const float cell = grid_.cellSize();
    const double x = std::floor((b.max.x - b.min.x) / cell) + 2.0, z = std::floor((b.max.z - b.min.z) / cell) + 2.0;
    const double cells = x * z;
    return cells > SpatialGrid::kMaxCells ? 0u : static_cast<std::uint32_t>(cells);
}

namespace {
struct Nearer {
    bool operator()(const PhysicsWorld::Found& a, const PhysicsWorld::Found& b) const {
        return a.distance < b.distance || (a.distance == b.distance && a.id < b.id);
    }
};
}  // namespace

// Nearest first. Distances lie in [0, radius], so a counting pass into n equal buckets puts
// them almost in order in linear time, and a straight insertion pass finishes the job within
// each bucket. Distances are never negative, so their bits compare like them; the low half of
// a key is the index, and exact ties go by id afterwards.
void PhysicsWorld::SortFound(float radius) {
    const std::size_t n = found_.size();
    if (n < 2) return;
    order_.resize(n);
    buckets_.assign(n + 1, 0);
    const float scale = radius > 0.0f ? static_cast<float>(n) / radius : 0.0f;
    auto bucketOf = [&](float d) { return std::min(n - 1, static_cast<std::size_t>(d * scale)); };
    for (std::size_t i = 0; i < n; ++i) ++buckets_[bucketOf(found_[i].distance) + 1];
    for (std::size_t b = 1; b <= n; ++b) buckets_[b] += buckets_[b - 1];
    for (std::size_t i = 0; i < n; ++i)
        order_[buckets_[bucketOf(found_[i].distance)]++] =
            static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(found_[i].distance)) << 32 | i;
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
    sorted_.resize(n);
    for (std::size_t i = 0; i < n; ++i) sorted_[i] = found_[order_[i] & 0xffffffffu];
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        while (j < n && sorted_[j].distance == sorted_[i].distance) ++j;
        if (j - i > 1)
            std::sort(sorted_.begin() + static_cast<std::ptrdiff_t>(i), sorted_.begin() + static_cast<std::ptrdiff_t>(j),
                      Nearer{});
        i = j;
    }
    found_.swap(sorted_);
}

// Offers every item of the cell whose synced box lies within sqrt(bound2) of the centre, on the
// mask's layers; for a grid cell, only the items whose range, clipped to the query's cells,
// starts at this cell (an item spanning several of them is taken in the first).
template <class Offer>
void PhysicsWorld::Scan(const SpatialGrid::Cell& cell, const Vector3& center, float radius, int layerMask,
                        std::uint32_t skipTag, const CellClip& clip, float& bound2, Offer& offer) {
    const std::size_t n = cell.size();
    if (n == 0) return;
    using C = SpatialGrid::Cell;
    const float *minX = cell.F(C::MinX), *minY = cell.F(C::MinY), *minZ = cell.F(C::MinZ);
    const float *maxX = cell.F(C::MaxX), *maxY = cell.F(C::MaxY), *maxZ = cell.F(C::MaxZ);
    const float *ax = cell.F(C::AX), *ay = cell.F(C::AY), *az = cell.F(C::AZ);
    const float *bx = cell.F(C::BX), *by = cell.F(C::BY), *bz = cell.F(C::BZ);
    const float* r = cell.F(C::Radius);
    const int *ids = cell.ids(), *layer = cell.I(C::Layer), *kind = cell.I(C::Kind);
    const int *homeX = cell.I(C::HomeX), *homeZ = cell.I(C::HomeZ), *tag = cell.I(C::Tag);
    const int skip = static_cast<int>(skipTag);
    auto consider = [&](std::size_t i) {
        if (!LayerMask::Contains(layerMask, layer[i]) || (skip != 0 && tag[i] == skip)) return;
        if (clip.on && (std::max(homeX[i], clip.qx0) != clip.x || std::max(homeZ[i], clip.qz0) != clip.z)) return;
        const int slot = ids[i];
        const auto k = static_cast<WorldShape::Kind>(kind[i]);
        const float d = k == WorldShape::Kind::Box ? entries_[slot].shape.Distance(center)
                                                   : RoundDistance(center, {ax[i], ay[i], az[i]}, {bx[i], by[i], bz[i]},
                                                                   r[i], k == WorldShape::Kind::Capsule);
        if (d <= radius) {
            const Who& w = who_[slot];
            offer(Found{d + 0.0f, w.id, w.collider, w.user}, bound2);  // + 0 turns -0 into 0
        }
    };
    // The box test gives the same sums as Bounds::SqrDistance, without its branches; four boxes
    // at a time where the machine can (a cell's room is a multiple of four, so the last group
    // reads within it, and the bits past its end are dropped).
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(center.x), cy = _mm_set1_ps(center.y), cz = _mm_set1_ps(center.z);
    const __m128 zero = _mm_setzero_ps();
    for (std::size_t base = 0; base < n; base += 4) {
        auto gap = [&](const float* lo, const float* hi, __m128 c) {
            return _mm_max_ps(_mm_max_ps(_mm_sub_ps(_mm_loadu_ps(lo + base), c), _mm_sub_ps(c, _mm_loadu_ps(hi + base))),
                              zero);
        };
        const __m128 dx = gap(minX, maxX, cx), dy = gap(minY, maxY, cy), dz = gap(minZ, maxZ, cz);
        const __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        // A NaN sum is kept here, as the scalar test keeps it: its distance then rules it out.
        unsigned mask = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpngt_ps(sq, _mm_set1_ps(bound2))));
        if (n - base < 4) mask &= (1u << (n - base)) - 1u;
        for (; mask; mask &= mask - 1) consider(base + static_cast<std::size_t>(std::countr_zero(mask)));
    }
#else
    const float cx = center.x, cy = center.y, cz = center.z;
    for (std::size_t i = 0; i < n; ++i) {
        const float dx = std::max(std::max(minX[i] - cx, cx - maxX[i]), 0.0f);
        const float dy = std::max(std::max(minY[i] - cy, cy - maxY[i]), 0.0f);
        const float dz = std::max(std::max(minZ[i] - cz, cz - maxZ[i]), 0.0f);
        if (!(dx * dx + dy * dy + dz * dz > bound2)) consider(i);
    }
#endif
}

std::span<const PhysicsWorld::Found> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                                 std::size_t limit) {
    return OverlapSphere(center, radius, layerMask, limit, 0);
}

std::span<const PhysicsWorld::Found> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                                 std::size_t limit, std::uint32_t skipTag) {
    found_.clear();
    ++stats_.sphereQueries;
    if (!(radius >= 0.0f) || !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(center.z) ||
        limit == 0)
        return found_;
    // The slack covers the rounding by which a volume may come out a hair nearer than its box:
    // a box farther than the farthest hit kept plus the slack cannot hold a better one.
    const float slack = 1e-5f * (1.0f + radius + std::max({std::fabs(center.x), std::fabs(center.y), std::fabs(center.z)}));
    const std::size_t keep = limit;
    auto tighten = [&](float farthest, float& bound2) {
        const float reach = farthest + slack;
        bound2 = std::min(bound2, reach * reach);
    };
    // Where twice `limit` fits the room kept for queries, hits gather unordered and every time
    // they fill it the nearest `limit` are picked and the rest dropped (a linear pass each time).
    // Otherwise hits gather until `limit` are held and from then on form a heap with the
    // farthest on top, which a nearer hit replaces.
    const bool batches = keep <= found_.capacity() / 2;
    float farthest = Mathf::Infinity;
    auto cut = [&] {
        std::nth_element(found_.begin(), found_.begin() + static_cast<std::ptrdiff_t>(keep - 1), found_.end(), Nearer{});
        found_.resize(keep);
        farthest = found_[keep - 1].distance;
    };
    auto gather = [&](const Found& f, float& bound2) {
        if (f.distance > farthest) return;  // an equal one may still win on its id
        found_.push_back(f);
        if (found_.size() == 2 * keep) {
            cut();
            tighten(farthest, bound2);
        }
    };
    auto heap = [&](const Found& f, float& bound2) {
        if (found_.size() < keep) {
            found_.push_back(f);
            if (found_.size() == keep) {
                std::make_heap(found_.begin(), found_.end(), Nearer{});
                tighten(found_.front().distance, bound2);
            }
        } else if (Nearer{}(f, found_.front())) {
            std::pop_heap(found_.begin(), found_.end(), Nearer{});
            found_.back() = f;
            std::push_heap(found_.begin(), found_.end(), Nearer{});
            tighten(found_.front().distance, bound2);
        }
    };
    float bound2 = radius * radius;

    // Cells nearest first, so that near hits come first and the rest is cut early.
    const int qx0 = std::max(grid_.CellX(center.x - radius), 0), qz0 = std::max(grid_.CellZ(center.z - radius), 0);
    const int qx1 = std::min(grid_.CellX(center.x + radius), grid_.countX() - 1);
    const int qz1 = std::min(grid_.CellZ(center.z + radius), grid_.countZ() - 1);
    cellOrder_.clear();
    const float cell = grid_.cellSize();
    for (int z = qz0; z <= qz1; ++z)
        for (int x = qx0; x <= qx1; ++x) {
            if (grid_.CellAt(x, z).size() == 0) continue;
            const float x0 = grid_.originX() + cell * static_cast<float>(x);
            const float z0 = grid_.originZ() + cell * static_cast<float>(z);
            const float dx = std::max(std::max(x0 - center.x, center.x - (x0 + cell)), 0.0f);
            const float dz = std::max(std::max(z0 - center.z, center.z - (z0 + cell)), 0.0f);
            const std::uint32_t near = std::bit_cast<std::uint32_t>(dx * dx + dz * dz);
            cellOrder_.push_back(static_cast<std::uint64_t>(near) << 32 | static_cast<std::uint32_t>(z) << 16 |
                                 static_cast<std::uint32_t>(x));
        }
    for (std::size_t i = 1; i < cellOrder_.size(); ++i) {
        const std::uint64_t k = cellOrder_[i];
        std::size_t j = i;
        for (; j > 0 && cellOrder_[j - 1] > k; --j) cellOrder_[j] = cellOrder_[j - 1];
        cellOrder_[j] = k;
    }
    auto run = [&](auto& offer) {
        Scan(grid_.overflow(), center, radius, layerMask, skipTag, CellClip{}, bound2, offer);
        stats_.collidersVisited += grid_.overflow().size();
        for (std::uint64_t k : cellOrder_) {
            const int x = static_cast<int>(k & 0xffffu), z = static_cast<int>((k >> 16) & 0xffffu);
            stats_.collidersVisited += grid_.CellAt(x, z).size();
            Scan(grid_.CellAt(x, z), center, radius, layerMask, skipTag, CellClip{true, x, z, qx0, qz0}, bound2, offer);
        }
    };
    if (batches) {
        run(gather);
        if (found_.size() > keep) cut();
    } else {
        run(heap);
    }

    SortFound(radius);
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
            for (int slot : grid_.CellAt(ix, iz)) test(slot);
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
    std::vector<SpatialGrid::Range> ranges(entries_.size()), staticRanges(entries_.size());
    std::vector<SpatialGrid::Item> items(entries_.size());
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
        if (e.isStatic) staticRanges[i] = e.range;
        items[i] = ItemOf(e.shape, e.layer, e.tag);
    }
    if (!grid_.Verify(ranges, items, error)) return false;
    if (!statics_.Verify(staticRanges, items, error)) {
        if (error) *error = "static grid: " + *error;
        return false;
    }
    return true;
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
    auto found = World::Current().Module<PhysicsWorld>().OverlapSphere(center, radius, layerMask, results.size());
    for (std::size_t i = 0; i < found.size(); ++i) results[i] = found[i].collider;
    return static_cast<int>(found.size());
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Hit> results, int layerMask,
                                   std::uint32_t skipTag) {
    auto found =
        World::Current().Module<PhysicsWorld>().OverlapSphere(center, radius, layerMask, results.size(), skipTag);
    for (std::size_t i = 0; i < found.size(); ++i) results[i] = {found[i].collider, found[i].user};
    return static_cast<int>(found.size());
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
