/*
 * Keeps a copy of an item's data in each grid cell it covers, in per-field arrays grouped by tag.
 * An owner gets a range from RangeOf, passes it to Insert, and must hand the same range to Update
 * and Remove, since the grid keeps no map from id to cells; a changed range needs a Remove with
 * the old one and an Insert with the new. Cells that empty give their arrays to spare lists, and
 * filling cells draw on those before the heap. The overflow list grows on its own.
 */
#include "engine/physics/SpatialGrid.h"

#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
SpatialGrid::Item SpatialGrid::Cell::ItemAt(std::size_t i) const {
    return {{{F(MinX)[i], F(MinY)[i], F(MinZ)[i]}, {F(MaxX)[i], F(MaxY)[i], F(MaxZ)[i]}},
            I(Layer)[i],
            static_cast<WorldShape::Kind>(I(Kind)[i]),
            {F(AX)[i], F(AY)[i], F(AZ)[i]},
            {F(BX)[i], F(BY)[i], F(BZ)[i]},
            F(Radius)[i],
            static_cast<std::uint32_t>(I(Tag)[i])};
}

// A tag of the same group is overwritten in place; tags 9 and 12 share the last group, for
// example. Otherwise the item changes stretch, and its id and range are read out first because
// EraseAt may move another item into slot i.
void SpatialGrid::Cell::Write(std::size_t i, const Item& item) {
    if (GroupOf(static_cast<int>(item.tag)) == GroupOf(I(Tag)[i])) {
        Store(i, item);
        return;
    }
    const int id = I(Id)[i];
    const Range r{I(HomeX)[i], I(HomeZ)[i], I(EndX)[i], I(EndZ)[i]};
    EraseAt(i);
    Append(id, item, r);  // into the room just freed
}

void SpatialGrid::Cell::Move(std::size_t from, std::size_t to) {
    for (int k = 0; k < kFloatFields; ++k) F(static_cast<FloatField>(k))[to] = F(static_cast<FloatField>(k))[from];
    for (int k = 0; k < kIntFields; ++k) I(static_cast<IntField>(k))[to] = I(static_cast<IntField>(k))[from];
}

void SpatialGrid::Cell::Store(std::size_t i, const Item& item) {
    // The order must follow FloatField, because the loop below pairs values[k] with field k.
    const float values[kFloatFields] = {item.box.min.x, item.box.min.y, item.box.min.z, item.box.max.x, item.box.max.y,
                                        item.box.max.z, item.a.x,       item.a.y,       item.a.z,       item.b.x,
                                        item.b.y,       item.b.z,       item.radius};
    for (int k = 0; k < kFloatFields; ++k) F(static_cast<FloatField>(k))[i] = values[k];
    I(Layer)[i] = item.layer;
    // Layer 3 gives 8. The shift is unsigned so that layer 31 reaches the top bit, and a layer
    // outside 0-31 gets 0, which matches no mask.
    I(LayerBit)[i] = item.layer >= 0 && item.layer < 32 ? static_cast<int>(1u << item.layer) : 0;
    I(Kind)[i] = static_cast<int>(item.kind);
    I(Tag)[i] = static_cast<int>(item.tag);
}

// Grows, never shrinks. Each field starts at its number times cap_, so Radius, number 12, starts
// at float 96 with room for 8 and at 192 with room for 16; that is why the fields are copied one
// by one.
void SpatialGrid::Cell::Reserve(std::size_t cap, Block* spare) {
    cap = (cap + 3) & ~std::size_t{3};  // the scan reads four at a time
    if (cap <= cap_) return;
    Block b;
    const bool fromSpare = spare && spare->cap >= cap;
    if (fromSpare) {
        b = std::move(*spare);
    } else {
        b.cap = cap;
        b.floats.resize(cap * kFloatFields);
        b.ints.resize(cap * kIntFields);
    }
    // Re-lay the items in the new room.
    for (std::size_t k = 0; k < kFloatFields; ++k) std::copy_n(floats_.data() + k * cap_, n_, b.floats.data() + k * b.cap);
    for (std::size_t k = 0; k < kIntFields; ++k) std::copy_n(ints_.data() + k * cap_, n_, b.ints.data() + k * b.cap);
    floats_.swap(b.floats);
    ints_.swap(b.ints);
    std::swap(cap_, b.cap);
    if (fromSpare) *spare = std::move(b);
}

// A cell that still has items returns a block with cap 0, which PutSpare ignores. With no items
// every start_ is already 0, so only the capacity needs clearing.
SpatialGrid::Cell::Block SpatialGrid::Cell::Release() {
    Block b;
    if (n_ != 0) return b;
    b.cap = cap_;
    b.floats.swap(floats_);
    b.ints.swap(ints_);
    cap_ = 0;
    return b;
}

// With tags 0 0 1 1 1 2 in slots 0 to 5, a new tag 0 item opens slot 6; tag 2 moves its first item
// from 5 to 6, tag 1 from 2 to 5, and the new item lands in slot 2. Indexes into the cell
// therefore do not survive an Append.
void SpatialGrid::Cell::Append(int id, const Item& item, const Range& r) {
    // Grid cells arrive with room already made by SpatialGrid::Append; this growth serves the
    // overflow list, 8 items first and then double.
    if (n_ == cap_) Reserve(std::max<std::size_t>(8, cap_ * 2));
    // Room at the end of the item's tag: each later tag hands its first item to its end.
    const std::size_t g = GroupOf(static_cast<int>(item.tag));
    std::size_t i = n_++;
    for (std::size_t h = kGroups - 1; h > g; --h) {
        if (start_[h] != i) Move(start_[h], i);
        i = start_[h]++;
    }
    I(Id)[i] = id;
    I(HomeX)[i] = r.x0;
    I(HomeZ)[i] = r.z0;
    I(EndX)[i] = r.x1;
    I(EndZ)[i] = r.z1;
    Store(i, item);
}

std::size_t SpatialGrid::Cell::Find(int id) const {
#if defined(__SSE2__)
    // Four ids at a time: the room is a multiple of four, and a match past the end is dropped.
    const __m128i want = _mm_set1_epi32(id);
    const int* ids = I(Id);
    for (std::size_t base = 0; base < n_; base += 4) {
        const __m128i got = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ids + base));
        // The lowest set bit is the first match of the four: a mask of binary 0100 gives base + 2.
        // Slots past n_ may still hold old ids, so a match there becomes n_, the answer for an
        // absent id.
        if (const int mask = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(got, want)))) {
            const std::size_t i = base + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
            return std::min(i, n_);
        }
    }
    return n_;
#else
    return static_cast<std::size_t>(std::find(begin(), end(), id) - begin());
#endif
}

void SpatialGrid::Cell::EraseAt(std::size_t i) {
    // The last item of the tag fills the gap, and each later tag hands its last item to the
    // slot just before it (with one tag in the cell, the cell's last item fills the gap).
    const std::size_t g = GroupOf(I(Tag)[i]);
    // From tags 0 0 0 1 1 1 2, erasing slot 0 moves slot 2 to 0, slot 5 to 2 and slot 6 to 5. An
    // empty later tag finds its last slot equal to the hole and moves nothing. GroupEnd(h) must
    // read start_[h + 1] before that entry is lowered, so the loop runs upward.
    std::size_t hole = i;
    for (std::size_t h = g; h < kGroups; ++h) {
        const std::size_t last = GroupEnd(h) - 1;
        if (h > g) --start_[h];
        if (last != hole) Move(last, hole);
        hole = last;
    }
    --n_;
}

namespace {
void EraseOne(SpatialGrid::Cell& c, int id) {
    const std::size_t i = c.Find(id);
    if (i < c.size()) c.EraseAt(i);
}

void Overwrite(SpatialGrid::Cell& c, int id, const SpatialGrid::Item& item) {
    const std::size_t i = c.Find(id);
    if (i < c.size()) c.Write(i, item);
}

// Bit for bit, so that a stale -0 counts as a difference and a NaN as the same.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool Same(const Vector3& a, const Vector3& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }
bool Same(const SpatialGrid::Item& a, const SpatialGrid::Item& b) {
    return Same(a.box.min, b.box.min) && Same(a.box.max, b.box.max) && a.layer == b.layer && a.kind == b.kind &&
           Same(a.a, b.a) && Same(a.b, b.b) && Same(a.radius, b.radius) && a.tag == b.tag;
}
}  // namespace

// Drops all items and spare room, so the owner must insert everything again. With origin -100 and
// cell size 4, x = 10 falls into cell 27, from 110 * 0.25 = 27.5 rounded down.
void SpatialGrid::Reset(float originX, float originZ, float cellSize, int nx, int nz) {
    ox_ = originX;
    oz_ = originZ;
    cell_ = cellSize;
    inv_ = 1.0f / cellSize;
    nx_ = nx;
    nz_ = nz;
    cells_.assign(static_cast<std::size_t>(nx) * nz, {});
    overflow_ = Cell{};
    for (auto& list : spare_) {
        list.clear();
        list.reserve(64);
    }
    roomInCells_ = 0;
    spareCount_ = 0;
}

// The class rounds down: 8 to 15 give 0, 16 to 31 give 1, 100 gives 3. A room may thus be smaller
// than a request of its own class, which is why Append also compares cap.
int SpatialGrid::RoomClass(std::size_t cap) {
    const int k = static_cast<int>(std::bit_width(std::max<std::size_t>(cap, 8) / 8)) - 1;
    return std::min(k, kRoomClasses - 1);
}

void SpatialGrid::PutSpare(Cell::Block&& b) {
    if (b.cap == 0) return;
    spare_[static_cast<std::size_t>(RoomClass(b.cap))].push_back(std::move(b));
    ++spareCount_;
}

void SpatialGrid::ReserveRoom(std::size_t itemCells) {
    // Every cell an item may stand in, each with room of its own; and for the crowded ones,
    // larger room: at most itemCells / (n + 1) cells can outgrow room for n.
    const std::size_t cells = cells_.size();
    auto fill = [&](int k, std::size_t want) {
        auto& list = spare_[static_cast<std::size_t>(k)];
        const std::size_t cap = std::size_t{8} << k;
        std::size_t have = list.size();
        if (k == 0) have += roomInCells_;  // a cell's first room stays with it until it empties
        want = std::min(want, cells);
        if (have >= want) return;
        for (; have < want; ++have) {
            Cell::Block b;
            b.cap = cap;
            b.floats.resize(cap * Cell::kFloatFields);
            b.ints.resize(cap * Cell::kIntFields);
            list.push_back(std::move(b));
            ++spareCount_;
        }
    };
    // For 900 item-cells in a large enough grid this asks for 900 rooms of 8, and the loop below
    // for 900 / 9 = 100 rooms of 16, 900 / 17 = 52 of 32, and so on up to 256.
    fill(0, itemCells);
    // Up to room for 256: two armies locked in melee crowd more than a hundred into a cell.
    for (int k = 1; k <= 5; ++k) fill(k, itemCells / ((std::size_t{8} << (k - 1)) + 1));
    // A spare list never grows while cells hand their room back: each list can take every room.
    const std::size_t total = roomInCells_ + spareCount_;
    for (auto& list : spare_)
        if (list.capacity() < total) list.reserve(std::max(total, list.capacity() * 2));
}

void SpatialGrid::Append(Cell& c, int id, const Item& item, const Range& r) {
    if (c.size() == c.capacity()) {
        const std::size_t need = std::max<std::size_t>(8, c.capacity() * 2);
        const bool first = c.capacity() == 0;
        // Spare room of the smallest size class that fits, else new room.
        Cell::Block* best = nullptr;
        int from = -1;
        for (int k = RoomClass(need); k < kRoomClasses && !best; ++k) {
            auto& list = spare_[static_cast<std::size_t>(k)];
            for (std::size_t i = list.size(); i-- > 0;)
                if (list[i].cap >= need) {
                    best = &list[i];
                    from = k;
                    break;
                }
        }
        if (best) {
            auto& list = spare_[static_cast<std::size_t>(from)];
            Cell::Block taken = std::move(*best);
            *best = std::move(list.back());
            list.pop_back();
            --spareCount_;
            c.Reserve(need, &taken);
            PutSpare(std::move(taken));  // the cell's old room, if it had any
        } else {
            c.Reserve(need);
        }
        // Growth trades one room for another, so only a cell's first room changes the count; Erase
        // takes it off again when the cell empties.
        if (first) ++roomInCells_;
    }
    c.Append(id, item, r);
}

void SpatialGrid::Erase(Cell& c, int id) {
    EraseOne(c, id);
    if (c.size() == 0 && c.capacity() > 0) {
        PutSpare(c.Release());
        --roomInCells_;
    }
}

SpatialGrid::Range SpatialGrid::RangeOf(float minX, float minZ, float maxX, float maxZ) const {
    Range r;
    if (!(std::isfinite(minX) && std::isfinite(minZ) && std::isfinite(maxX) && std::isfinite(maxZ))) {
        r.overflow = true;
        return r;
    }
    r.x0 = CellX(minX);
    r.z0 = CellZ(minZ);
    r.x1 = CellX(maxX);
    r.z1 = CellZ(maxZ);
    // A box over 8 by 8 cells makes 64 and stays in the grid; 9 by 8 makes 72 and goes to the
    // overflow list.
    const long long cells = static_cast<long long>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
    if (r.x0 < 0 || r.z0 < 0 || r.x1 >= nx_ || r.z1 >= nz_ || cells > kMaxCells) {
        // The coordinates are cleared so that any two overflow ranges compare equal, and an item
        // staying in overflow does not look as if it had moved.
        r = Range{};
        r.overflow = true;
    }
    return r;
}

// Does not look for an earlier entry, so an id inserted twice is listed twice. The default range,
// with x1 below x0, inserts nothing.
void SpatialGrid::Insert(int id, const Range& r, const Item& item) {
    if (r.overflow) {
        overflow_.Append(id, item, Range{});
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) Append(CellRef(x, z), id, item, r);
}

// Needs the range the item was inserted with; a cell that lacks the id is passed over silently.
// The overflow list keeps its room when it empties.
void SpatialGrid::Remove(int id, const Range& r) {
    if (r.overflow) {
        EraseOne(overflow_, id);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) Erase(CellRef(x, z), id);
}

void SpatialGrid::Update(int id, const Range& r, const Item& item) {
    if (r.overflow) {
        Overwrite(overflow_, id, item);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) Overwrite(CellRef(x, z), id, item);
}

// Stops at the first mismatch. items must be at least as long as ranges, since ids are checked
// against ranges only.
bool SpatialGrid::Verify(const std::vector<Range>& ranges, const std::vector<Item>& items, std::string* error) const {
    auto fail = [error](std::string m) {
        if (error) *error = std::move(m);
        return false;
    };
    std::vector<int> seen(ranges.size(), 0);
    auto check = [&](const Cell& c, const std::string& where, bool inOverflow, int x, int z) {
        for (std::size_t i = 0; i < c.size(); ++i) {
            const int id = c.ids()[i];
            if (id < 0 || id >= static_cast<int>(ranges.size())) return fail("unknown id in " + where);
            const Range& r = ranges[id];
            const std::string item = "item " + std::to_string(id) + " in " + where;
            if (inOverflow ? !r.overflow : (r.overflow || x < r.x0 || x > r.x1 || z < r.z0 || z > r.z1))
                return fail(item + " outside its range");
            // Overflow items were stored with an empty range, so their home and end cells are not
            // compared.
            if (!inOverflow && (c.I(Cell::HomeX)[i] != r.x0 || c.I(Cell::HomeZ)[i] != r.z0 ||
                                c.I(Cell::EndX)[i] != r.x1 || c.I(Cell::EndZ)[i] != r.z1))
                return fail(item + " has a wrong first or last cell");
            if (!Same(c.ItemAt(i), items[id])) return fail(item + " keeps stale data");
            ++seen[id];
        }
        // Each counted tag's items lie in its own stretch, the stretches in tag order.
        std::size_t next = 0;
        // next is where the previous stretch ended; each stretch must start exactly there, which
        // leaves no gap or overlap between tags.
        for (std::uint32_t tag = 0; tag < Cell::kCountedTags; ++tag) {
            if (c.TagBegin(tag) != next || c.TagEnd(tag) < next || c.TagEnd(tag) > c.size())
                return fail(where + " has a broken stretch for tag " + std::to_string(tag));
            for (std::size_t i = c.TagBegin(tag); i < c.TagEnd(tag); ++i)
                if (c.I(Cell::Tag)[i] != static_cast<int>(tag))
                    return fail("item " + std::to_string(c.ids()[i]) + " in " + where + " lies among the items of tag " +
                                std::to_string(tag));
            next = c.TagEnd(tag);
        }
        for (std::size_t i = next; i < c.size(); ++i)
            if (static_cast<std::uint32_t>(c.I(Cell::Tag)[i]) < Cell::kCountedTags)
                return fail("item " + std::to_string(c.ids()[i]) + " in " + where + " lies past the counted tags");
        return true;
    };
    for (int z = 0; z < nz_; ++z)
        for (int x = 0; x < nx_; ++x)
            if (!check(CellAt(x, z), "cell (" + std::to_string(x) + ", " + std::to_string(z) + ")", false, x, z))
                return false;
    if (!check(overflow_, "the overflow list", true, 0, 0)) return false;
    for (std::size_t id = 0; id < ranges.size(); ++id) {
        const Range& r = ranges[id];
        // An overflow item is listed once, an id not in the grid never, and a range of 3 by 2
        // cells six times.
        int expected = r.overflow ? 1 : (r.x1 < r.x0 ? 0 : (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1));
        if (seen[id] != expected)
            return fail("item " + std::to_string(id) + " listed " + std::to_string(seen[id]) + " times, expected " +
                        std::to_string(expected));
    }
    return true;
}

}  // namespace engine
