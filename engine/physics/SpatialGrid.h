#pragma once
#include <cmath>
#include <string>
#include <vector>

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

    void Reset(float originX, float originZ, float cellSize, int nx, int nz);

    float cellSize() const { return cell_; }
    float originX() const { return ox_; }
    float originZ() const { return oz_; }
    int countX() const { return nx_; }
    int countZ() const { return nz_; }

    // Cell coordinate of a world coordinate; the same rule for items and queries, so a box
    // edge lying exactly on a cell edge falls into the cell that starts there.
    int CellX(float x) const { return static_cast<int>(std::floor((x - ox_) * inv_)); }
    int CellZ(float z) const { return static_cast<int>(std::floor((z - oz_) * inv_)); }

    Range RangeOf(float minX, float minZ, float maxX, float maxZ) const;
    void Insert(int id, const Range& r);
    void Remove(int id, const Range& r);

    const std::vector<int>& Cell(int x, int z) const { return cells_[static_cast<std::size_t>(z) * nx_ + x]; }
    const std::vector<int>& overflow() const { return overflow_; }

    // Every item in the cells that the box touches, then the overflow items; an item covering
    // several of those cells comes once per cell.
    template <class F>
    void Visit(float minX, float minZ, float maxX, float maxZ, F&& f) const {
        int x0 = std::max(CellX(minX), 0), z0 = std::max(CellZ(minZ), 0);
        int x1 = std::min(CellX(maxX), nx_ - 1), z1 = std::min(CellZ(maxZ), nz_ - 1);
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x)
                for (int id : Cell(x, z)) f(id);
        for (int id : overflow_) f(id);
    }

    // Checks that each listed item sits in exactly the cells of its range; `ranges[id]` is the
    // range the owner believes, with x1 < x0 for ids not in the grid.
    bool Verify(const std::vector<Range>& ranges, std::string* error) const;

private:
    float ox_ = 0.0f, oz_ = 0.0f, cell_ = 1.0f, inv_ = 1.0f;
    int nx_ = 0, nz_ = 0;
    std::vector<std::vector<int>> cells_;
    std::vector<int> overflow_;
};

}  // namespace engine
