#pragma once
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/physics/Shape.h"

namespace engine {

// Item ids in a uniform grid over the ground plane (x, z), by the cells their boxes cover. An
// item that reaches outside the grid or covers more than kMaxCells cells lives in the overflow
// list instead, which every query visits.
class SpatialGrid {
public:
    static constexpr int kMaxCells = 64;

    struct Range {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool overflow = false;
        bool operator==(const Range&) const = default;
    };

    // What a cell keeps of an item besides its id: its box, its layer and, for a sphere or a
    // capsule, the shape itself (a box's axes stay with its owner).
    struct Item {
        Bounds box;
        int layer = 0;
        WorldShape::Kind kind = WorldShape::Kind::Box;
        Vector3 a, b;
        float radius = 0.0f;
        std::uint32_t tag = 0;
    };

    // A cell's items, one array per field, so that a scan of the cell reads straight down
    // memory instead of following each id to its owner. The arrays of a cell share one block
    // each for floats and ints, so that a small cell is a few cache lines. home and end x/z are
    // the first and last cells of the item's range: a query over several cells takes an item
    // spanning them in one only.
    class Cell {
    public:
        enum FloatField { MinX, MinY, MinZ, MaxX, MaxY, MaxZ, AX, AY, AZ, BX, BY, BZ, Radius, kFloatFields };
        // LayerBit is 1 << layer (0 for a layer outside 0-31), for a mask test four at a time.
        enum IntField { Id, Layer, LayerBit, Kind, HomeX, HomeZ, EndX, EndZ, Tag, kIntFields };

        std::size_t size() const { return n_; }
        const float* F(FloatField k) const { return floats_.data() + static_cast<std::size_t>(k) * cap_; }
        const int* I(IntField k) const { return ints_.data() + static_cast<std::size_t>(k) * cap_; }
        const int* ids() const { return I(Id); }
        const int* begin() const { return ids(); }
        const int* end() const { return ids() + n_; }
        Item ItemAt(std::size_t i) const;

        void Append(int id, const Item& item, const Range& r);
        // The arrays of a cell, passed between cells so that cells emptied by moving items
        // lend their room to the cells they move into.
        struct Block {
            std::size_t cap = 0;
            std::vector<float> floats;
            std::vector<int> ints;
        };
        std::size_t capacity() const { return cap_; }
        // Room for `cap` items (rounded up to a multiple of four), laid in `spare`'s arrays when
        // they are large enough; `spare` then holds the old ones.
        void Reserve(std::size_t cap, Block* spare = nullptr);
        // Hands over the room of an empty cell.
        Block Release();
        // New data for the item at i; a new tag moves it to its tag's place.
        void Write(std::size_t i, const Item& item);
        // The items of each tag below kCountedTags lie together, in tag order, the others after
        // them: a query leaving out a tag reads the rest of the cell only, so where both armies
        // stand it passes over its own side's half.
        static constexpr std::uint32_t kCountedTags = 8;
        // Where the items of the tag begin and end ([size(), size()) for an uncounted tag).
        std::size_t TagBegin(std::uint32_t tag) const { return tag < kCountedTags ? start_[tag] : n_; }
        std::size_t TagEnd(std::uint32_t tag) const { return tag < kCountedTags ? GroupEnd(tag) : n_; }
        std::size_t TagCount(std::uint32_t tag) const { return TagEnd(tag) - TagBegin(tag); }
        // Index of the id, size() when absent.
        std::size_t Find(int id) const;
        void EraseAt(std::size_t i);

    private:
        static constexpr std::size_t kGroups = kCountedTags + 1;  // the last for every other tag
        static std::size_t GroupOf(int tag) {
            return static_cast<std::uint32_t>(tag) < kCountedTags ? static_cast<std::size_t>(tag) : kCountedTags;
        }
        std::size_t GroupEnd(std::size_t g) const { return g + 1 < kGroups ? start_[g + 1] : n_; }
        float* F(FloatField k) { return floats_.data() + static_cast<std::size_t>(k) * cap_; }
        int* I(IntField k) { return ints_.data() + static_cast<std::size_t>(k) * cap_; }
        void Store(std::size_t i, const Item& item);
        void Move(std::size_t from, std::size_t to);
        std::size_t n_ = 0, cap_ = 0;
        std::array<std::size_t, kGroups> start_{};
        std::vector<float> floats_;
        std::vector<int> ints_;
    };

    void Reset(float originX, float originZ, float cellSize, int nx, int nz);

    // Makes room now, kept aside for the cells that fill up later, so that items walking into
    // new ground take it instead of the heap: for `itemCells` item-cell pairs in all (an item
    // counts once for each cell it may stand in), spread over as many cells and crowded into
    // the fuller ones as a battle packs them.
    void ReserveRoom(std::size_t itemCells);

    float cellSize() const { return cell_; }
    float originX() const { return ox_; }
    float originZ() const { return oz_; }
    int countX() const { return nx_; }
    int countZ() const { return nz_; }

    // Cell coordinate of a world coordinate; the same rule for items and queries, so a box
    // edge lying exactly on a cell edge falls into the cell that starts there.
    int CellX(float x) const { return static_cast<int>(std::floor((x - ox_) * inv_)); }
    int CellZ(float z) const { return static_cast<int>(std::floor((z - oz_) * inv_)); }
    // The same held to [-1, count] before it becomes an integer, for coordinates that may lie
    // anywhere (not NaN).
    int CellXClamped(float x) const { return Clamped(std::floor((x - ox_) * inv_), nx_); }
    int CellZClamped(float z) const { return Clamped(std::floor((z - oz_) * inv_), nz_); }

    Range RangeOf(float minX, float minZ, float maxX, float maxZ) const;
    void Insert(int id, const Range& r, const Item& item);
    void Remove(int id, const Range& r);
    // New data for an item that keeps its range.
    void Update(int id, const Range& r, const Item& item);

    const Cell& CellAt(int x, int z) const { return cells_[static_cast<std::size_t>(z) * nx_ + x]; }
    const Cell& overflow() const { return overflow_; }

    // Every item in the cells that the box touches, then the overflow items; an item covering
    // several of those cells comes once per cell.
    template <class F>
    void Visit(float minX, float minZ, float maxX, float maxZ, F&& f) const {
        int x0 = std::max(CellX(minX), 0), z0 = std::max(CellZ(minZ), 0);
        int x1 = std::min(CellX(maxX), nx_ - 1), z1 = std::min(CellZ(maxZ), nz_ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                for (int id : CellAt(x, z)) f(id);
        for (int id : overflow_) f(id);
    }

    // Checks that each listed item sits in exactly the cells of its range, with its data;
    // `ranges[id]` is the range the owner believes, with x1 < x0 for ids not in the grid, and
    // `items[id]` the data it last gave.
    bool Verify(const std::vector<Range>& ranges, const std::vector<Item>& items, std::string* error) const;

private:
    static int Clamped(float c, int count) { return static_cast<int>(std::clamp(c, -1.0f, static_cast<float>(count))); }
    Cell& CellRef(int x, int z) { return cells_[static_cast<std::size_t>(z) * nx_ + x]; }
    void Append(Cell& c, int id, const Item& item, const Range& r);
    void Erase(Cell& c, int id);

    float ox_ = 0.0f, oz_ = 0.0f, cell_ = 1.0f, inv_ = 1.0f;
    int nx_ = 0, nz_ = 0;
    std::vector<Cell> cells_;
    Cell overflow_;
    // The room of emptied cells, for the cells that fill up next, by size: class k holds rooms
    // of 8 << k items (the last class anything larger).
    static constexpr int kRoomClasses = 8;
    static int RoomClass(std::size_t cap);
    void PutSpare(Cell::Block&& b);
    std::array<std::vector<Cell::Block>, kRoomClasses> spare_;
    std::size_t roomInCells_ = 0;  // cells holding room of their own
    std::size_t spareCount_ = 0;
};

}  // namespace engine
