#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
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
    candidates_.resize(kQueryRoom);
    keys_.reserve(kQueryRoom);
    order_.reserve(kQueryRoom);
    buckets_.reserve(kQueryRoom + 1);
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
        // Room for every slot to come free, so a removal (a death) never grows the list.
        if (free_.capacity() < entries_.capacity()) free_.reserve(entries_.capacity());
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

// The gathered hits within `within`, nearest first (equal distances by stable id), the first
// `limit` of them into found_. Distances lie in [0, within], so a counting pass into n equal
// buckets puts them almost in order in linear time, and a straight insertion pass finishes the
// job within each bucket. Distances are never negative, so their bits compare like them; the
// low half of a key is the candidate's index, and exact ties go by id afterwards.
void PhysicsWorld::SortFound(const Query& q, std::size_t limit) {
    const std::size_t all = q.count;
    keys_.resize(all);
    std::size_t n = 0;
    for (std::size_t i = 0; i < all; ++i) {
        const float d = candidates_[i].distance;
        keys_[n] = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(d)) << 32 | i;
        n += d <= q.within;
    }
    keys_.resize(n);
    if (n > 1) {
        order_.resize(n);
        buckets_.assign(n + 1, 0);
        const float scale = q.within > 0.0f ? static_cast<float>(n) / q.within : 0.0f;
        const float last = static_cast<float>(n - 1);
        auto bucketOf = [&](std::uint64_t key) {
            const float b = std::bit_cast<float>(static_cast<std::uint32_t>(key >> 32)) * scale;
            return static_cast<std::size_t>(b < last ? b : last);  // a NaN product (0 * inf) goes last
        };
        for (std::size_t i = 0; i < n; ++i) ++buckets_[bucketOf(keys_[i]) + 1];
        for (std::size_t b = 1; b <= n; ++b) buckets_[b] += buckets_[b - 1];
        for (std::size_t i = 0; i < n; ++i) order_[buckets_[bucketOf(keys_[i])]++] = keys_[i];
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
        keys_.swap(order_);
    }
    const std::size_t take = std::min(n, limit);
    for (std::size_t i = 0; i < take;) {
        // Equal distances go by stable id; needed only where the run reaches into the cut.
        std::size_t j = i + 1;
        while (j < n && (keys_[j] >> 32) == (keys_[i] >> 32)) ++j;
        if (j - i > 1)
            std::sort(keys_.begin() + static_cast<std::ptrdiff_t>(i), keys_.begin() + static_cast<std::ptrdiff_t>(j),
                      [&](std::uint64_t a, std::uint64_t b) {
                          return who_[static_cast<std::size_t>(candidates_[a & 0xffffffffu].slot)].id <
                                 who_[static_cast<std::size_t>(candidates_[b & 0xffffffffu].slot)].id;
                      });
        i = j;
    }
    found_.resize(take);
    for (std::size_t i = 0; i < take; ++i) {
        const Candidate& c = candidates_[keys_[i] & 0xffffffffu];
        const Who& w = who_[static_cast<std::size_t>(c.slot)];
        found_[i] = Found{c.distance, w.id, w.collider, w.user};
    }
}

// Gathers every item of the cell on the mask's layers, not carrying the skipped tag, whose
// distance is within q.within; for a grid cell, only the items whose range, clipped to the
// query's cells, is nearest the centre in this cell (an item spanning several of them is taken
// once, in a cell no farther than itself).
std::size_t PhysicsWorld::Scan(const SpatialGrid::Cell& cell, const CellClip& clip, Query& q) {
    const std::size_t n = cell.size();
    if (n == 0) return 0;
    // The skipped tag's items lie together: the cell is read before and after them.
    const auto skip = static_cast<std::uint32_t>(q.skipTag);
    const std::size_t skipFrom = skip != 0 ? cell.TagBegin(skip) : n, skipTo = skip != 0 ? cell.TagEnd(skip) : n;
    const std::pair<std::size_t, std::size_t> parts[2] = {{0, skipFrom}, {skipTo, n}};
    // Room for every item of the cell and a group of four past it, so that hits are written
    // without a test and counted only where they hold.
    if (candidates_.size() < q.count + n + 4) candidates_.resize(std::max(q.count + n + 4, candidates_.size() * 2));
    Candidate* out = candidates_.data();
    using C = SpatialGrid::Cell;
    const float *minX = cell.F(C::MinX), *minY = cell.F(C::MinY), *minZ = cell.F(C::MinZ);
    const float *maxX = cell.F(C::MaxX), *maxY = cell.F(C::MaxY), *maxZ = cell.F(C::MaxZ);
    const float *ax = cell.F(C::AX), *ay = cell.F(C::AY), *az = cell.F(C::AZ);
    const float *bx = cell.F(C::BX), *by = cell.F(C::BY), *bz = cell.F(C::BZ);
    const float* r = cell.F(C::Radius);
    const int *ids = cell.ids(), *kind = cell.I(C::Kind);
    const int *homeX = cell.I(C::HomeX), *homeZ = cell.I(C::HomeZ), *tag = cell.I(C::Tag);
    const int *endX = cell.I(C::EndX), *endZ = cell.I(C::EndZ);
    const Vector3& center = q.center;
    std::size_t count = q.count;
    // Written without a branch: whether a lane holds is anybody's guess.
    auto add = [&](std::size_t i, float d, bool take) {
        out[count] = {d + 0.0f, ids[i]};  // + 0 turns -0 into 0
        count += static_cast<unsigned>(take) & static_cast<unsigned>(d <= q.within);
    };
    // The box test gives the same sums as Bounds::SqrDistance, without its branches; four boxes
    // at a time where the machine can (a cell's room is a multiple of four, so the last group
    // reads within it, and the bits past its end are dropped). Spheres and capsules are then
    // measured four at a time too, in the same operations as RoundDistance, so that they agree
    // to the bit; boxes go one by one.
#if defined(__SSE2__)
    const __m128 cx = _mm_set1_ps(center.x), cy = _mm_set1_ps(center.y), cz = _mm_set1_ps(center.z);
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f);
    const __m128i layers = _mm_set1_epi32(q.layerMask), skipped = _mm_set1_epi32(q.skipTag);
    const __m128i boxKind = _mm_set1_epi32(static_cast<int>(WorldShape::Kind::Box));
    const __m128i capsuleKind = _mm_set1_epi32(static_cast<int>(WorldShape::Kind::Capsule));
    const __m128i zeroI = _mm_setzero_si128();
    const __m128i atX = _mm_set1_epi32(clip.x), atZ = _mm_set1_epi32(clip.z);
    // An item's clipped range is nearest the centre in this cell along x when the centre's
    // column is this one; when it lies to the left, when the range starts here (or the query's
    // cells do); when to the right, when the range ends here (or the query's cells do). So at
    // most one field is compared per axis, and none in the centre's own row and column.
    auto along = [&](int at, int centre, int q0, int q1, const int* home, const int* end) -> const int* {
        if (!clip.on || centre == at) return nullptr;
        if (centre < at) return q0 == at ? nullptr : home;
        return q1 == at ? nullptr : end;
    };
    const int* byX = along(clip.x, clip.cx, clip.qx0, clip.qx1, homeX, endX);
    const int* byZ = along(clip.z, clip.cz, clip.qz0, clip.qz1, homeZ, endZ);
    const __m128 box2 = _mm_set1_ps(q.box2);
    auto loadI = [](const int* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto bits = [](__m128i m) { return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(m))); };
    for (const auto& [from, to] : parts)
    for (std::size_t base = from & ~std::size_t{3}; base < to; base += 4) {
        auto gap = [&](const float* lo, const float* hi, __m128 c) {
            return _mm_max_ps(_mm_max_ps(_mm_sub_ps(_mm_loadu_ps(lo + base), c), _mm_sub_ps(c, _mm_loadu_ps(hi + base))),
                              zero);
        };
        const __m128 dx = gap(minX, maxX, cx), dy = gap(minY, maxY, cy), dz = gap(minZ, maxZ, cz);
        const __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
        // A NaN sum is kept here, as the scalar test keeps it: its distance then decides.
        unsigned mask = static_cast<unsigned>(_mm_movemask_ps(_mm_cmpngt_ps(sq, box2)));
        if (base < from) mask &= ~((1u << (from - base)) - 1u);
        if (to - base < 4) mask &= (1u << (to - base)) - 1u;
        if (!mask) continue;
        mask &= ~bits(_mm_cmpeq_epi32(_mm_and_si128(loadI(cell.I(C::LayerBit) + base), layers), zeroI));
        if (q.skipTag != 0) mask &= ~bits(_mm_cmpeq_epi32(loadI(tag + base), skipped));
        if (byX) mask &= bits(_mm_cmpeq_epi32(loadI(byX + base), atX));
        if (byZ) mask &= bits(_mm_cmpeq_epi32(loadI(byZ + base), atZ));
        if (!mask) continue;
        const __m128i k = loadI(kind + base);
        const unsigned boxes = bits(_mm_cmpeq_epi32(k, boxKind)) & mask;
        for (unsigned b = boxes; b; b &= b - 1) {
            const auto i = base + static_cast<std::size_t>(std::countr_zero(b));
            add(i, entries_[ids[i]].shape.Distance(center), true);
        }
        const unsigned round = mask & ~boxes;
        if (!round) continue;
        // The closest point of each segment (a sphere's is its centre), then the distance.
        const __m128 pax = _mm_loadu_ps(ax + base), pay = _mm_loadu_ps(ay + base), paz = _mm_loadu_ps(az + base);
        const __m128 abx = _mm_sub_ps(_mm_loadu_ps(bx + base), pax), aby = _mm_sub_ps(_mm_loadu_ps(by + base), pay),
                     abz = _mm_sub_ps(_mm_loadu_ps(bz + base), paz);
        const __m128 len2 = _mm_add_ps(_mm_add_ps(_mm_mul_ps(abx, abx), _mm_mul_ps(aby, aby)), _mm_mul_ps(abz, abz));
        const __m128 dot = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_sub_ps(cx, pax), abx), _mm_mul_ps(_mm_sub_ps(cy, pay), aby)),
                                      _mm_mul_ps(_mm_sub_ps(cz, paz), abz));
        // std::clamp(t, 0, 1), which keeps a NaN: only a zero-length segment gives one here,
        // and that takes the start below.
        __m128 t = _mm_div_ps(dot, len2);
        const __m128 below = _mm_cmplt_ps(t, zero);
        t = _mm_or_ps(_mm_and_ps(below, zero), _mm_andnot_ps(below, t));
        const __m128 above = _mm_cmplt_ps(one, t);
        t = _mm_or_ps(_mm_and_ps(above, one), _mm_andnot_ps(above, t));
        const __m128 segment = _mm_and_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(k, capsuleKind)), _mm_cmpgt_ps(len2, zero));
        auto closest = [&](__m128 a, __m128 ab) {
            return _mm_or_ps(_mm_and_ps(segment, _mm_add_ps(a, _mm_mul_ps(ab, t))), _mm_andnot_ps(segment, a));
        };
        const __m128 ex = _mm_sub_ps(cx, closest(pax, abx)), ey = _mm_sub_ps(cy, closest(pay, aby)),
                     ez = _mm_sub_ps(cz, closest(paz, abz));
        const __m128 dist = _mm_sub_ps(
            _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(ex, ex), _mm_mul_ps(ey, ey)), _mm_mul_ps(ez, ez))),
            _mm_loadu_ps(r + base));
        alignas(16) float d[4];
        // std::max(0, d): a NaN gives 0, as maxps gives its second operand.
        _mm_store_ps(d, _mm_max_ps(dist, zero));
        for (unsigned lane = 0; lane < 4; ++lane) add(base + lane, d[lane], (round >> lane) & 1u);
    }
#else
    const int* layer = cell.I(C::Layer);
    const float cx = center.x, cy = center.y, cz = center.z;
    for (const auto& [from, to] : parts)
    for (std::size_t i = from; i < to; ++i) {
        const float dx = std::max(std::max(minX[i] - cx, cx - maxX[i]), 0.0f);
        const float dy = std::max(std::max(minY[i] - cy, cy - maxY[i]), 0.0f);
        const float dz = std::max(std::max(minZ[i] - cz, cz - maxZ[i]), 0.0f);
        if (dx * dx + dy * dy + dz * dz > q.box2) continue;
        if (!LayerMask::Contains(q.layerMask, layer[i]) || (q.skipTag != 0 && tag[i] == q.skipTag)) continue;
        if (clip.on && (std::max(std::max(homeX[i], clip.qx0), std::min(std::min(endX[i], clip.qx1), clip.cx)) != clip.x ||
                        std::max(std::max(homeZ[i], clip.qz0), std::min(std::min(endZ[i], clip.qz1), clip.cz)) != clip.z))
            continue;
        const auto k = static_cast<WorldShape::Kind>(kind[i]);
        add(i, k == WorldShape::Kind::Box ? entries_[ids[i]].shape.Distance(center)
                                          : RoundDistance(center, {ax[i], ay[i], az[i]}, {bx[i], by[i], bz[i]}, r[i],
                                                          k == WorldShape::Kind::Capsule),
            true);
    }
#endif
    q.count = count;
    return n - (skipTo - skipFrom);
}

void PhysicsWorld::Narrow(Query& q) {
    if (q.count < q.keep) return;
    // Count the hits gathered since the last time.
    const float last = static_cast<float>(kDistanceBins - 1);
    for (; q.binned < q.count; ++q.binned) {
        const float bin = candidates_[q.binned].distance * q.binScale;
        ++q.bins[bin < last ? static_cast<std::size_t>(bin) : kDistanceBins - 1];  // a NaN goes last
    }
    std::size_t seen = 0;
    int b = 0;
    for (; b < kDistanceBins - 1; ++b) {
        seen += q.bins[static_cast<std::size_t>(b)];
        if (seen >= q.keep) break;
    }
    // A hit counted in bin b lies within its upper edge, give or take the rounding the slack
    // covers.
    const float edge = static_cast<float>(b + 1) / q.binScale + q.slack;
    if (!(edge < q.within)) return;
    q.within = edge;
    const float reach = edge + q.slack;
    q.box2 = reach * reach;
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
    Query q;
    q.center = center;
    q.layerMask = layerMask;
    q.skipTag = static_cast<int>(skipTag);
    q.keep = limit;
    // The slack covers the rounding by which a volume may come out a hair nearer than its box
    // or its cell: a box or a cell farther than a distance plus the slack holds nothing within it.
    q.slack = 1e-5f * (1.0f + radius + std::max({std::fabs(center.x), std::fabs(center.y), std::fabs(center.z)}));
    q.within = radius;
    const float reach = radius + q.slack;
    q.box2 = reach * reach;
    // Bins over [0, radius]; a radius of 0 or one too large to split counts all in the first.
    q.binScale = radius > 0.0f && std::isfinite(radius) ? static_cast<float>(kDistanceBins) / radius : 0.0f;
    if (!(q.binScale < Mathf::Infinity)) q.binScale = 0.0f;

    // Cells in rings around the centre's, so that near hits come first and the bound narrows
    // early; a cell farther than the bound is passed over, and once a whole ring lies beyond
    // it the rest do too. Every item is taken in the cell of its range nearest the centre,
    // which is no farther than the item itself: a cell beyond the bound holds nothing to take.
    const int qx0 = std::max(grid_.CellXClamped(center.x - radius), 0);
    const int qz0 = std::max(grid_.CellZClamped(center.z - radius), 0);
    const int qx1 = std::min(grid_.CellXClamped(center.x + radius), grid_.countX() - 1);
    const int qz1 = std::min(grid_.CellZClamped(center.z + radius), grid_.countZ() - 1);
    const int cx = grid_.CellXClamped(center.x), cz = grid_.CellZClamped(center.z);
    stats_.collidersVisited += Scan(grid_.overflow(), CellClip{}, q);
    Narrow(q);
    const float cell = grid_.cellSize();
    auto visit = [&](int x, int z) {
        const SpatialGrid::Cell& c = grid_.CellAt(x, z);
        // An army's own cells behind its front hold nothing its scans take.
        if (c.size() == 0 || (q.skipTag != 0 && c.TagCount(static_cast<std::uint32_t>(q.skipTag)) == c.size())) return;
        const float x0 = grid_.originX() + cell * static_cast<float>(x);
        const float z0 = grid_.originZ() + cell * static_cast<float>(z);
        const float dx = std::max(std::max(x0 - center.x, center.x - (x0 + cell)), 0.0f);
        const float dz = std::max(std::max(z0 - center.z, center.z - (z0 + cell)), 0.0f);
        const float far = q.within + q.slack;
        if (dx * dx + dz * dz > far * far) return;
        stats_.collidersVisited += Scan(c, CellClip{true, x, z, qx0, qz0, qx1, qz1, cx, cz}, q);
        Narrow(q);
    };
    const int rings = std::max(std::max(cx - qx0, qx1 - cx), std::max(cz - qz0, qz1 - cz));
    for (int ring = 0; ring <= rings; ++ring) {
        // A ring's cells all lie at least ring - 1 cells from the centre.
        if (ring >= 2 && cell * static_cast<float>(ring - 1) > (q.within + q.slack) * (1.0f + 1e-5f)) break;
        const int x0 = cx - ring, x1 = cx + ring, z0 = cz - ring, z1 = cz + ring;
        for (int z : {z0, z1}) {
            if (z < qz0 || z > qz1) continue;
            for (int x = std::max(x0, qx0); x <= std::min(x1, qx1); ++x) visit(x, z);
            if (ring == 0) break;
        }
        for (int x : {x0, x1}) {
            if (ring == 0 || x < qx0 || x > qx1) continue;
            for (int z = std::max(z0 + 1, qz0); z <= std::min(z1 - 1, qz1); ++z) visit(x, z);
        }
    }

    SortFound(q, limit);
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
