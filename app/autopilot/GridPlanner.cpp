#include "app/autopilot/GridPlanner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace App {

using Engine::Vec2;

namespace {

constexpr float CellSize = 0.25f;
constexpr float MotorClearance = 0.45f;  // the character's motor radius and a little more
constexpr float TriggerClearance = 0.8f; // the character's trigger radius and room for its turns
// What a cell is, in a byte so that a grid stays in the cache: open floor, a volume to keep off (crossing it
// costs 1 + AvoidCost times the step) or blocked; the worse one wins where they overlap.
enum : uint8_t { Open = 0, Avoid = 1, Blocked = 2 };
constexpr float AvoidCost = 40.f;
constexpr float ExtraCost[] = {0.f, AvoidCost, std::numeric_limits<float>::infinity()};

// A min-heap of four children a node: half the levels of a binary one, and the children of a node share a
// cache line. Keys are distinct or equal in full, so any heap pops them in the same order.
void HeapPush(std::vector<uint64_t>& heap, uint64_t key) {
    size_t i = heap.size();
    heap.push_back(key);
    while (i > 0) {
        const size_t up = (i - 1) / 4;
        if (heap[up] <= key) break;
        heap[i] = heap[up];
        i = up;
    }
    heap[i] = key;
}

uint64_t HeapPop(std::vector<uint64_t>& heap) {
    const uint64_t top = heap.front(), last = heap.back();
    heap.pop_back();
    const size_t n = heap.size();
    if (n == 0) return top;
    size_t i = 0;
    for (;;) {
        const size_t first = 4 * i + 1;
        if (first >= n) break;
        size_t least = first;
        uint64_t leastKey = heap[first];
        for (size_t c = first + 1; c < std::min(first + 4, n); ++c) {
            // Selects without a branch: which child is least is a coin toss for the predictor.
            const uint64_t k = heap[c];
            const bool less = k < leastKey;
            leastKey = less ? k : leastKey;
            least = less ? c : least;
        }
        if (leastKey >= last) break;
        heap[i] = leastKey;
        i = least;
    }
    heap[i] = last;
    return top;
}

} // namespace

Vec2 GridPlanner::Centre(int i, int k) const {
    return _lo + Vec2(static_cast<float>(i) + 0.5f, static_cast<float>(k) + 0.5f) * CellSize;
}

void GridPlanner::CellOf(const Vec2& q, int& i, int& k) const {
    i = std::clamp(static_cast<int>((q.x - _lo.x) / CellSize), 0, _nx - 1);
    k = std::clamp(static_cast<int>((q.y - _lo.y) / CellSize), 0, _nz - 1);
}

void GridPlanner::MarkGrid(const std::vector<Box>& solid, const std::vector<Box>& avoid) {
    _solid = solid;
    _avoid = avoid;
    // A blocked border round the grid: the search needs no bounds checks.
    const int width = _nx + 2;
    _extra.assign(static_cast<size_t>(width * (_nz + 2)), Blocked);
    for (int k = 0; k < _nz; ++k)
        std::fill_n(_extra.begin() + (k + 1) * width + 1, _nx, Open);
    auto mark = [&](const Box& b, float clearance, uint8_t value) {
        int i0, k0, i1, k1;
        CellOf(b.min - Vec2(clearance), i0, k0);
        CellOf(b.max + Vec2(clearance), i1, k1);
        for (int k = k0; k <= k1; ++k)
            for (int i = i0; i <= i1; ++i) {
                const Vec2 c = Centre(i, k);
                if (c.x < b.min.x - clearance || c.x > b.max.x + clearance || c.y < b.min.y - clearance ||
                    c.y > b.max.y + clearance)
                    continue;
                uint8_t& e = _extra[static_cast<size_t>((k + 1) * width + i + 1)];
                e = std::max(e, value);
            }
    };
    for (const Box& b : avoid)
        mark(b, TriggerClearance, Avoid);
    for (const Box& b : solid)
        mark(b, MotorClearance, Blocked);
    _gridValid = true;
}

void GridPlanner::Plan(const Vec2& from, const Vec2& to, const std::vector<Box>& solid,
                       const std::vector<Box>& avoid, std::vector<Vec2>& path) {
    ++_plans;
    // The grid spans the way and every solid box, within the level's reach.
    Vec2 lo = glm::min(from, to) - Vec2(2.f), hi = glm::max(from, to) + Vec2(2.f);
    for (const Box& b : solid) {
        lo = glm::min(lo, b.min);
        hi = glm::max(hi, b.max);
    }
    lo = glm::max(lo, Vec2(-60.f));
    hi = glm::min(hi, Vec2(60.f));
    if (_gridValid && lo == _lo && hi == _hi && solid == _solid && avoid == _avoid) {
        ++_gridReuses;
    } else {
        _lo = lo;
        _hi = hi;
        _nx = static_cast<int>(std::ceil((hi.x - lo.x) / CellSize)) + 1;
        _nz = static_cast<int>(std::ceil((hi.y - lo.y) / CellSize)) + 1;
        MarkGrid(solid, avoid);
    }
    // Cells are numbered on the grid with its border, row by row.
    const int width = _nx + 2;
    const size_t n = _extra.size();
    if (_cells.size() < n) {
        _cells.resize(n);
        _marks.resize(n, 0);
    }
    if (_search >= UINT32_MAX / 2 - 1) { // the marks would wrap: start them afresh
        std::fill(_marks.begin(), _marks.end(), 0u);
        _search = 0;
    }
    ++_search;
    // A cell marked below `seen` is unvisited in this search.
    const uint32_t seen = 2 * _search, closed = seen + 1;
    Cell* cells = _cells.data();
    uint32_t* marks = _marks.data();

    int si, sk, gi, gk;
    CellOf(from, si, sk);
    CellOf(to, gi, gk);
    const int start = (sk + 1) * width + si + 1, goalCell = (gk + 1) * width + gi + 1;
    // The start may touch an obstacle's margin (the character stands next to it): let it leave. Both
    // cells are put back after the search, for the next plan on this grid.
    uint8_t* extra = _extra.data();
    const uint8_t startExtra = extra[start], goalExtra = extra[goalCell];
    extra[start] = Open;
    extra[goalCell] = std::min<uint8_t>(extra[goalCell], Avoid);

    // A* over the 8-neighbour grid. Entries order by estimate, then by cell, so the order of expansion
    // is fixed whatever the queue: a key holds the estimate's bits (which order as the estimates do, all
    // of them being positive) above the cell.
    auto key = [](float estimate, int cell) {
        return static_cast<uint64_t>(std::bit_cast<uint32_t>(estimate)) << 32 | static_cast<uint32_t>(cell);
    };
    constexpr float StraightStep = 1.f * CellSize, DiagonalStep = 1.4142f * CellSize;
    // The cheapest way over open floor (octile distance): exact where nothing is in the way, so the
    // search keeps to the way instead of widening round the start.
    auto heuristic = [&](int i, int k) { // on the bordered grid
        const int dx = std::abs(i - gi - 1), dz = std::abs(k - gk - 1);
        return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) * StraightStep +
               static_cast<float>(std::min(dx, dz)) * DiagonalStep;
    };
    _open.clear();
    cells[start] = {0.f, -1};
    marks[start] = seen;
    _open.push_back(key(heuristic(si + 1, sk + 1), start));
    while (!_open.empty()) {
        const int cur = static_cast<int>(static_cast<uint32_t>(HeapPop(_open)));
        if (marks[cur] == closed) continue;
        marks[cur] = closed;
        if (cur == goalCell) break;
        const float currentCost = cells[cur].cost;
        const int ci = cur % width, ck = cur / width;
        for (int dk = -1; dk <= 1; ++dk) {
            for (int di = -1; di <= 1; ++di) {
                if (!di && !dk) continue;
                const int next = cur + dk * width + di;
                if (extra[next] == Blocked || marks[next] == closed) continue;
                // No cutting corners between two blocked cells.
                if (di && dk && (extra[cur + di] == Blocked || extra[cur + dk * width] == Blocked)) continue;
                const float c =
                    currentCost + (di && dk ? DiagonalStep : StraightStep) * (1.f + ExtraCost[extra[next]]);
                Cell& cell = cells[next];
                if (marks[next] != seen || c < cell.cost) {
                    cell = {c, cur};
                    marks[next] = seen;
                    HeapPush(_open, key(c + heuristic(ci + di, ck + dk), next));
                }
            }
        }
    }
    extra[goalCell] = goalExtra;
    extra[start] = startExtra;

    path.clear();
    auto parentOf = [&](int c) { return marks[c] >= seen ? cells[c].parent : -1; };
    if (parentOf(goalCell) == -1 && goalCell != start) {
        path.push_back(to); // no way found: head straight and let the sidestep sort it out
        return;
    }
    for (int c = goalCell; c != start && c != -1; c = parentOf(c))
        path.push_back(Centre(c % width - 1, c / width - 1));
    std::reverse(path.begin(), path.end());
    if (path.empty()) path.push_back(to);
    path.back() = to;
}

} // namespace App
