/*
 * Files each collider under every grid cell its bounds cover, or in one large list when it covers
 * too many, and finds cells through a hashed table from packed coordinates to an index into the
 * cell list. Add writes the cells and slots into the collider itself and Remove reads them back,
 * so those fields must stay untouched in between. Cells are never erased, so the table needs no
 * deletion marks.
 */
#include "engine/physics/RestingGrid.h"

#include "engine/physics/Collider.h"

namespace Engine {

namespace {
constexpr uint64_t kEmpty = 0x8000000080000000ull; // coordinates no cell has (they stay within kLimit)

// The casts through uint32_t stop a negative z from sign-extending over the x half: (1, -1) gives
// 0x00000001FFFFFFFF.
uint64_t Key(int32_t x, int32_t z) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(z);
}
} // namespace

// Needs a table that is not empty. The walk ends because at least half the slots hold kEmpty.
size_t RestingGrid::Probe(uint64_t key) const {
    const size_t mask = _keys.size() - 1;
    uint64_t h = key * 0x9E3779B97F4A7C15ull;
    for (size_t i = static_cast<size_t>(h ^ (h >> 32)) & mask;; i = (i + 1) & mask)
        if (_keys[i] == key || _keys[i] == kEmpty) return i;
}

const RestingGrid::Cell* RestingGrid::Find(int32_t x, int32_t z) const {
    if (_keys.empty()) return nullptr;
    const size_t i = Probe(Key(x, z));
    return _keys[i] == kEmpty ? nullptr : &_cells[_index[i]];
}

// The reference holds only until the next call, which may grow the cell list and move its cells.
RestingGrid::Cell& RestingGrid::FindOrAdd(int32_t x, int32_t z) {
    if ((_cells.size() + 1) * 2 > _keys.size()) { // at most half full: short probes
        const size_t size = std::max<size_t>(16, _keys.size() * 2);
        _keys.assign(size, kEmpty);
        _index.assign(size, 0);
        for (uint32_t c = 0; c < _cells.size(); ++c) {
            const size_t i = Probe(Key(_cells[c].x, _cells[c].z));
            _keys[i] = Key(_cells[c].x, _cells[c].z);
            _index[i] = c;
        }
    }
    const size_t i = Probe(Key(x, z));
    if (_keys[i] == kEmpty) {
        _keys[i] = Key(x, z);
        _index[i] = static_cast<uint32_t>(_cells.size());
        _cells.push_back({x, z, {}});
    }
    return _cells[_index[i]];
}

void RestingGrid::Add(Collider& c) {
    const int32_t x0 = CellOf(c._min.x), x1 = CellOf(c._max.x), z0 = CellOf(c._min.z), z1 = CellOf(c._max.z);
    const Entry entry{c._min, c._max, &c, x0, z0};
    // In 64 bits because cells from -2^30 to 2^30 make a span that overflows 32. Bounds from 0.2
    // to 1.1 cover cells 0 to 2, a span of 3.
    const int64_t spanX = int64_t{x1} - x0 + 1, spanZ = int64_t{z1} - z0 + 1;
    if (spanX < 1 || spanX > kMaxSpan || spanZ < 1 || spanZ > kMaxSpan) {
        // Zero cells is the mark by which Remove knows the collider is in the large list.
        c._cellsX = c._cellsZ = 0;
        c._slots[0] = static_cast<uint32_t>(_large.size());
        _large.push_back(entry);
        return;
    }
    c._cellX = x0;
    c._cellZ = z0;
    c._cellsX = static_cast<uint8_t>(spanX);
    c._cellsZ = static_cast<uint8_t>(spanZ);
    // The first collider in the cells replaces the range, so a range left from earlier ones is
    // dropped.
    const bool first = _inCells++ == 0;
    _loX = first ? x0 : std::min(_loX, x0);
    _hiX = first ? x1 : std::max(_hiX, x1);
    _loZ = first ? z0 : std::min(_loZ, z0);
    _hiZ = first ? z1 : std::max(_hiZ, z1);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z) {
            Cell& cell = FindOrAdd(x, z);
            c._slots[(x - x0) * spanZ + (z - z0)] = static_cast<uint32_t>(cell.entries.size());
            cell.entries.push_back(entry);
        }
}

void RestingGrid::Remove(Collider& c) {
    // The entry at `slot` is replaced by the last one, whose collider then learns its new slot.
    auto take = [](std::vector<Entry>& entries, uint32_t slot, auto&& moved) {
        entries[slot] = entries.back();
        entries.pop_back();
        if (slot < entries.size()) moved(*entries[slot].collider) = slot;
    };
    if (c._cellsX == 0) {
        take(_large, c._slots[0], [](Collider& m) -> uint32_t& { return m._slots[0]; });
        return;
    }
    --_inCells;
    for (int32_t x = c._cellX; x < c._cellX + c._cellsX; ++x)
        for (int32_t z = c._cellZ; z < c._cellZ + c._cellsZ; ++z) {
            // Found: the cell got this entry when the collider was added.
            Cell& cell = _cells[_index[Probe(Key(x, z))]];
            take(cell.entries, c._slots[(x - c._cellX) * c._cellsZ + (z - c._cellZ)],
                 [x, z](Collider& m) -> uint32_t& {
                     // The moved collider may start at another cell and have another span, so its
                     // slot is worked out from its own fields.
                     return m._slots[(x - m._cellX) * m._cellsZ + (z - m._cellZ)];
                 });
        }
}

} // namespace Engine
