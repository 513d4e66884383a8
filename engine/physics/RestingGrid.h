#pragma once
// The colliders of one contact group that lie still, indexed for look-ups by a box: a uniform grid on x/z
// whose cells sit in a hashed table, so the world has no edge. Each entry holds its collider's bounds, so a
// candidate is tested without touching the collider. A collider covering more than a few cells along an axis
// is kept in a short list that every look-up scans instead. A collider keeps its slot in each of its cells,
// so removal is a swap with the cell's last entry. Cells once used stay (empty) for the group's next pieces.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

class Collider;

class RestingGrid {
public:
    // Metres: half a money piece's or a character's reach, so one passing a heap shares few cells with it.
    static constexpr float kCell = 0.5f;
    // Cells along an axis (up to 1.5 m); wider colliders go to the large list.
    static constexpr int kMaxSpan = 4;

    // By the collider's bounds as the physics system last refreshed them.
    void Add(Collider& c);
    void Remove(Collider& c);
    // Calls f(collider) once for each collider whose bounds meet the box.
    template <class F> void ForEachMeeting(const Vec3& min, const Vec3& max, F&& f) const;

private:
    struct Entry {
        Vec3 min, max;
        Collider* collider;
        int32_t cellX, cellZ; // its first cell
    };
    struct Cell {
        int32_t x, z;
        std::vector<Entry> entries;
    };
    // Cells beyond this many from the origin share the border cell: still correct, more candidates there.
    static constexpr float kLimit = 1073741824.f; // 2^30
    static int32_t CellOf(float v) {
        const float cell = std::floor(v * (1.f / kCell));
        if (!(cell > -kLimit)) return static_cast<int32_t>(-kLimit); // also not a number
        return static_cast<int32_t>(std::min(cell, kLimit));
    }
    static bool Meets(const Entry& e, const Vec3& min, const Vec3& max) {
        // Without branches: a cell's candidates meet the box in no order a predictor could learn. Bounds that
        // are not a number meet nothing.
        return (e.min.x <= max.x) & (e.max.x >= min.x) & (e.min.z <= max.z) & (e.max.z >= min.z) &
               (e.min.y <= max.y) & (e.max.y >= min.y);
    }
    const Cell* Find(int32_t x, int32_t z) const;
    Cell& FindOrAdd(int32_t x, int32_t z);
    size_t Probe(uint64_t key) const; // the slot holding the key, or the empty one where it would go

    std::vector<uint64_t> _keys;  // open addressing, a power of two long: cell coordinates or kEmpty
    std::vector<uint32_t> _index; // the cell of each used slot
    std::vector<Cell> _cells;
    std::vector<Entry> _large;
    // Colliders in cells, and the cells they may cover (it grows with them and is reset when the last goes),
    // so a look-up away from every piece of the group (or in a group whose cells are all empty) probes none.
    size_t _inCells = 0;
    int32_t _loX = 0, _hiX = -1, _loZ = 0, _hiZ = -1;
};

template <class F> void RestingGrid::ForEachMeeting(const Vec3& min, const Vec3& max, F&& f) const {
    for (const Entry& e : _large)
        if (Meets(e, min, max)) f(*e.collider);
    if (_inCells == 0) return;
    const int32_t x0 = CellOf(min.x), x1 = CellOf(max.x), z0 = CellOf(min.z), z1 = CellOf(max.z);
    auto visit = [&](const Cell& cell) {
        for (const Entry& e : cell.entries)
            // An entry in several cells is reported from the one holding the low corner of the overlap.
            if (Meets(e, min, max) && cell.x == std::max(x0, e.cellX) && cell.z == std::max(z0, e.cellZ))
                f(*e.collider);
    };
    // That corner lies within the cells the group covers, so the walk keeps to them.
    const int32_t fromX = std::max(x0, _loX), toX = std::min(x1, _hiX);
    const int32_t fromZ = std::max(z0, _loZ), toZ = std::min(z1, _hiZ);
    if (fromX > toX || fromZ > toZ) return;
    const int64_t span = (int64_t{toX} - fromX + 1) * (int64_t{toZ} - fromZ + 1);
    if (span > static_cast<int64_t>(_cells.size())) { // a box over more cells than the group has
        for (const Cell& cell : _cells)
            visit(cell);
        return;
    }
    for (int32_t x = fromX; x <= toX; ++x)
        for (int32_t z = fromZ; z <= toZ; ++z)
            if (const Cell* cell = Find(x, z)) visit(*cell);
}

} // namespace Engine
