#include "engine/physics/SpatialGrid.h"

#include <algorithm>

namespace engine {
namespace {
void EraseOne(std::vector<int>& v, int id) {
    auto it = std::find(v.begin(), v.end(), id);
    if (it == v.end()) return;
    *it = v.back();
    v.pop_back();
}
}  // namespace

void SpatialGrid::Reset(float originX, float originZ, float cellSize, int nx, int nz) {
    ox_ = originX;
    oz_ = originZ;
    cell_ = cellSize;
    inv_ = 1.0f / cellSize;
    nx_ = nx;
    nz_ = nz;
    cells_.assign(static_cast<std::size_t>(nx) * nz, {});
    overflow_.clear();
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
    const long long cells = static_cast<long long>(r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1);
    if (r.x0 < 0 || r.z0 < 0 || r.x1 >= nx_ || r.z1 >= nz_ || cells > kMaxCells) {
        r = Range{};
        r.overflow = true;
    }
    return r;
}

void SpatialGrid::Insert(int id, const Range& r) {
    if (r.overflow) {
        overflow_.push_back(id);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) cells_[static_cast<std::size_t>(z) * nx_ + x].push_back(id);
}

void SpatialGrid::Remove(int id, const Range& r) {
    if (r.overflow) {
        EraseOne(overflow_, id);
        return;
    }
    for (int z = r.z0; z <= r.z1; ++z)
        for (int x = r.x0; x <= r.x1; ++x) EraseOne(cells_[static_cast<std::size_t>(z) * nx_ + x], id);
}

bool SpatialGrid::Verify(const std::vector<Range>& ranges, std::string* error) const {
    auto fail = [error](std::string m) {
        if (error) *error = std::move(m);
        return false;
    };
    std::vector<int> seen(ranges.size(), 0);
    for (int z = 0; z < nz_; ++z)
        for (int x = 0; x < nx_; ++x)
            for (int id : Cell(x, z)) {
                if (id < 0 || id >= static_cast<int>(ranges.size())) return fail("unknown id in a cell");
                const Range& r = ranges[id];
                if (r.overflow || x < r.x0 || x > r.x1 || z < r.z0 || z > r.z1)
                    return fail("item " + std::to_string(id) + " in cell (" + std::to_string(x) + ", " +
                                std::to_string(z) + ") outside its range");
                ++seen[id];
            }
    for (int id : overflow_) {
        if (id < 0 || id >= static_cast<int>(ranges.size()) || !ranges[id].overflow)
            return fail("item " + std::to_string(id) + " in the overflow list without an overflow range");
        ++seen[id];
    }
    for (std::size_t id = 0; id < ranges.size(); ++id) {
        const Range& r = ranges[id];
        int expected = r.overflow ? 1 : (r.x1 < r.x0 ? 0 : (r.x1 - r.x0 + 1) * (r.z1 - r.z0 + 1));
        if (seen[id] != expected)
            return fail("item " + std::to_string(id) + " listed " + std::to_string(seen[id]) + " times, expected " +
                        std::to_string(expected));
    }
    return true;
}

}  // namespace engine
