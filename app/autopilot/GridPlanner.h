#pragma once
// The autopilot's way finder: A* over a grid of the floor (cells of 0.25) round solid boxes, with a high
// cost for crossing trigger volumes it should keep off, guided by the octile distance (the cost of the
// way over open floor, so the search keeps to the way). It keeps what does not change between plans:
// the marked grid while the boxes and the grid's extent stay the same, and the search arrays, which a
// search number clears in O(1), so a plan costs the cells it looks at.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace App {

class GridPlanner {
public:
    struct Box {
        Engine::Vec2 min, max; // on the ground (x, z)
        bool operator==(const Box&) const = default;
    };

    // Writes into `path` the ground points from `from` to `to` (the last one is `to`), or just `to` when
    // no way is found.
    void Plan(const Engine::Vec2& from, const Engine::Vec2& to, const std::vector<Box>& solid,
              const std::vector<Box>& avoid, std::vector<Engine::Vec2>& path);

    // Plans made, and those that could reuse the marked grid, for tests and tools.
    int Plans() const { return _plans; }
    int GridReuses() const { return _gridReuses; }

private:
    void MarkGrid(const std::vector<Box>& solid, const std::vector<Box>& avoid);
    Engine::Vec2 Centre(int i, int k) const;
    void CellOf(const Engine::Vec2& q, int& i, int& k) const;

    // The marked grid and what it was made for.
    Engine::Vec2 _lo{0.f}, _hi{0.f};
    int _nx = 0, _nz = 0;
    std::vector<Box> _solid, _avoid;
    std::vector<uint8_t> _extra; // per cell, with a blocked border: open, to keep off or blocked
    bool _gridValid = false;

    // The search: per cell its cost so far and where it came from, valid while its mark is that of the
    // current search (2 x the search's number, one more once the cell is closed). The marks, read for
    // every neighbour looked at, lie apart, so that they stay in the cache.
    struct Cell {
        float cost;
        int parent;
    };
    std::vector<Cell> _cells;
    std::vector<uint32_t> _marks;
    uint32_t _search = 0;
    std::vector<uint64_t> _open; // see the keys in Plan
    int _plans = 0;
    int _gridReuses = 0;
};

} // namespace App
