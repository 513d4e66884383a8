#include "app/render/ShadowReach.h"

#include "app/render/ShadowMap.h"

#include <glm/ext/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace App {
namespace {

// A sunbeam dropping less than this share of its length (a sun below about 3 degrees) casts shadows too
// long to bound.
constexpr float LowestSun = 0.05f;
// Patches grow into their neighbours by this much (world units), so that no pixel falls between two.
constexpr float PatchOverlap = 0.01f;

struct Box {
    glm::vec3 centre;
    glm::vec3 axes[3]; // half sizes along the box's own axes, in world units
};

Box BoxOf(const MeshInstance& m) {
    const glm::vec3 half = HalfExtents(m.kind);
    return {glm::vec3(m.model[3]),
            {glm::vec3(m.model[0]) * half.x, glm::vec3(m.model[1]) * half.y, glm::vec3(m.model[2]) * half.z}};
}

glm::vec3 WorldHalfSize(const Box& b) {
    return glm::abs(b.axes[0]) + glm::abs(b.axes[1]) + glm::abs(b.axes[2]);
}

// Whether each axis of the box runs along a world axis (turned by quarter turns at most).
bool AlongWorldAxes(const Box& b) {
    for (const glm::vec3& a : b.axes) {
        const glm::vec3 s = glm::abs(a);
        const float largest = std::max({s.x, s.y, s.z});
        if (s.x + s.y + s.z > largest * 1.0001f) return false;
    }
    return true;
}

} // namespace

void ShadowReach::Cell::Add(float height, const MeshInstance* by) {
    if (SameBody(by, caster)) {
        top = std::max(top, height);
    } else if (height > top) {
        otherTop = top;
        top = height;
        caster = by;
    } else {
        otherTop = std::max(otherTop, height);
    }
}

void ShadowReach::Build(const glm::vec3& lightDir, float reach,
                        const std::vector<const MeshInstance*>& casters) {
    const glm::vec3 l = glm::length(lightDir) > 0.f ? glm::normalize(lightDir) : glm::vec3(0.f, -1.f, 0.f);
    _everywhere = l.y > -LowestSun;
    _toSun = -l;
    _columns.clear();
    const float none = -std::numeric_limits<float>::infinity();
    _cells.assign(static_cast<size_t>(Cells * Cells), Cell{none, none, nullptr});
    if (_everywhere) return;
    // Down a sunbeam by one unit of height, the floor-plane point moves by this.
    _slope = glm::vec2(l.x, l.z) / -l.y;
    // On the floor plane a reach grows to at most this, by the sun's slant.
    const float spread = reach / -l.y;
    glm::vec2 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (const MeshInstance* m : casters) {
        // A long caster lying across the sun (a wall) has a far larger box than its shadow on the
        // floor plane: it is taken in slices along its longest side there.
        Box b = BoxOf(*m);
        std::sort(std::begin(b.axes), std::end(b.axes), [&](const glm::vec3& x, const glm::vec3& y) {
            return glm::length(OnFloorVector(x)) > glm::length(OnFloorVector(y));
        });
        const float side = std::max(glm::length(OnFloorVector(b.axes[1])), spread);
        const int slices =
            std::clamp(static_cast<int>(std::ceil(glm::length(OnFloorVector(b.axes[0])) / side)), 1, Cells);
        const glm::vec3 step = b.axes[0] * (2.f / static_cast<float>(slices));
        Box slice{b.centre - b.axes[0] + step * 0.5f, {step * 0.5f, b.axes[1], b.axes[2]}};
        for (int i = 0; i < slices; ++i, slice.centre += step) {
            glm::vec2 extent(0.f);
            for (const glm::vec3& a : slice.axes)
                extent += glm::abs(OnFloorVector(a));
            const glm::vec2 at = OnFloor(slice.centre);
            const Column c{at - extent - spread, at + extent + spread,
                           slice.centre.y + WorldHalfSize(slice).y + reach, m};
            // A caster that is not a number somewhere would spoil the grid's extent.
            if (!std::isfinite(c.lo.x + c.lo.y + c.hi.x + c.hi.y + c.top)) break;
            _columns.push_back(c);
            lo = glm::min(lo, c.lo);
            hi = glm::max(hi, c.hi);
        }
    }
    if (_columns.empty()) return;
    _origin = lo;
    _cell = glm::max(hi - lo, glm::vec2(1e-3f)) / static_cast<float>(Cells);
    for (const Column& c : _columns) {
        glm::ivec2 first, last;
        if (!CellsUnder(c.lo, c.hi, first, last)) continue;
        for (int y = first.y; y <= last.y; ++y)
            for (int x = first.x; x <= last.x; ++x)
                _cells[static_cast<size_t>(y * Cells + x)].Add(c.top, c.caster);
    }
}

bool ShadowReach::CellsUnder(glm::vec2 lo, glm::vec2 hi, glm::ivec2& first, glm::ivec2& last) const {
    const glm::vec2 a = (lo - _origin) / _cell, b = (hi - _origin) / _cell;
    // Written so that what is not a number misses too.
    if (!(b.x >= 0.f && b.y >= 0.f && a.x < Cells && a.y < Cells)) return false;
    first = glm::clamp(glm::ivec2(glm::floor(a)), glm::ivec2(0), glm::ivec2(Cells - 1));
    last = glm::clamp(glm::ivec2(glm::floor(b)), glm::ivec2(0), glm::ivec2(Cells - 1));
    return true;
}

void ShadowReach::Split(const std::vector<const MeshInstance*>& receivers,
                        std::vector<const MeshInstance*>& shaded, std::vector<const MeshInstance*>& lit,
                        std::vector<const MeshInstance*>& patched, std::vector<MeshInstance>& patches) {
    for (const MeshInstance* m : receivers) {
        if (_everywhere) {
            shaded.push_back(m);
            continue;
        }
        const Box b = BoxOf(*m);
        const glm::vec3 half = WorldHalfSize(b);
        if (m->kind == PrimitiveKind::Cube && half.y * 2.f <= SlabHeight && AlongWorldAxes(b)) {
            const size_t before = patches.size();
            if (!AddSlabPatches(*m, patches))
                shaded.push_back(m);
            else
                (patches.size() > before ? patched : lit).push_back(m);
            continue;
        }
        glm::vec2 extent(0.f);
        for (const glm::vec3& a : b.axes)
            extent += glm::abs(OnFloorVector(a));
        const glm::vec2 at = OnFloor(b.centre);
        const float bottom = b.centre.y - half.y;
        glm::ivec2 first, last;
        bool reached = false;
        if (CellsUnder(at - extent, at + extent, first, last))
            for (int y = first.y; y <= last.y && !reached; ++y)
                for (int x = first.x; x <= last.x && !reached; ++x)
                    reached = At(x, y).TopFor(m) >= bottom;
        (reached ? shaded : lit).push_back(m);
    }
}

// Adds patches over the cells of the slab's top that a caster stands over. False when none of the top
// is in sunlight (then the slab is drawn whole with the lookups); no patch added when all of it is.
bool ShadowReach::AddSlabPatches(const MeshInstance& slab, std::vector<MeshInstance>& patches) {
    const Box b = BoxOf(slab);
    const glm::vec3 half = WorldHalfSize(b);
    const float top = b.centre.y + half.y;
    const glm::vec2 shift = _slope * top;
    const glm::vec2 lo = glm::vec2(b.centre.x - half.x, b.centre.z - half.z) + shift;
    const glm::vec2 hi = glm::vec2(b.centre.x + half.x, b.centre.z + half.z) + shift;
    glm::ivec2 first, last;
    if (!CellsUnder(lo, hi, first, last)) return true;
    // Runs of reached cells along each row, merged with a run of the same span in the row below.
    _runs.clear();
    _merged.clear();
    int reachedCells = 0;
    for (int y = first.y; y <= last.y; ++y) {
        const size_t open = _runs.size();
        for (int x = first.x; x <= last.x;) {
            if (At(x, y).TopFor(&slab) < top) {
                ++x;
                continue;
            }
            int end = x;
            while (end < last.x && At(end + 1, y).TopFor(&slab) >= top)
                ++end;
            reachedCells += end - x + 1;
            auto below =
                std::find_if(_runs.begin(), _runs.begin() + static_cast<std::ptrdiff_t>(open),
                             [&](const glm::ivec4& r) { return r.x == x && r.y == end && r.w == y - 1; });
            if (below != _runs.begin() + static_cast<std::ptrdiff_t>(open))
                below->w = y;
            else
                _runs.push_back({x, end, y, y});
            x = end + 1;
        }
        // Runs that did not reach this row are finished.
        for (size_t i = 0; i < _runs.size();) {
            if (_runs[i].w < y) {
                _merged.push_back(_runs[i]);
                _runs[i] = _runs.back();
                _runs.pop_back();
            } else {
                ++i;
            }
        }
    }
    _merged.insert(_merged.end(), _runs.begin(), _runs.end());
    const bool inside = glm::all(glm::greaterThanEqual(lo, _origin)) &&
                        glm::all(glm::lessThanEqual(hi, _origin + _cell * static_cast<float>(Cells)));
    if (inside && reachedCells == (last.x - first.x + 1) * (last.y - first.y + 1)) return false;
    for (const glm::ivec4& r : _merged) {
        const glm::vec2 a = glm::max(_origin + _cell * glm::vec2(r.x, r.z) - PatchOverlap, lo) - shift;
        const glm::vec2 c =
            glm::min(_origin + _cell * glm::vec2(r.y + 1, r.w + 1) + PatchOverlap, hi) - shift;
        // The unit plane is 10 x 10 and faces up.
        glm::mat4 model =
            glm::translate(glm::mat4(1.f), glm::vec3((a.x + c.x) * 0.5f, top, (a.y + c.y) * 0.5f));
        model = glm::scale(model, glm::vec3((c.x - a.x) * 0.1f, 1.f, (c.y - a.y) * 0.1f));
        patches.push_back({PrimitiveKind::Plane, model, slab.colour});
    }
    return true;
}

void ShadowReach::PatchFaces(const glm::vec3& eye, std::vector<const MeshInstance*>& shaded,
                             std::vector<const MeshInstance*>& lit, std::vector<const MeshInstance*>& patched,
                             std::vector<MeshInstance>& patches) {
    if (_everywhere) return;
    size_t kept = 0;
    for (const MeshInstance* m : shaded) {
        const Box b = BoxOf(*m);
        if (m->kind != PrimitiveKind::Cube || !AlongWorldAxes(b)) {
            shaded[kept++] = m;
            continue;
        }
        const glm::vec3 half = WorldHalfSize(b);
        const size_t before = patches.size();
        // The faces seen from the eye and lit by the sun; the bottom face never takes sunlight.
        if (_toSun.y > 0.f && eye.y > b.centre.y + half.y && !AddSlabPatches(*m, patches)) {
            // Reached all over: one patch over the whole top.
            glm::mat4 model = glm::translate(glm::mat4(1.f), b.centre + glm::vec3(0.f, half.y, 0.f));
            patches.push_back({PrimitiveKind::Plane,
                               glm::scale(model, glm::vec3(half.x * 0.2f, 1.f, half.z * 0.2f)), m->colour});
        }
        for (int axis : {0, 2})
            for (float side : {-1.f, 1.f})
                if (side * _toSun[axis] > 0.f && side * (eye[axis] - b.centre[axis]) > half[axis])
                    AddSidePatches(*m, axis, side, patches);
        (patches.size() > before ? patched : lit).push_back(m);
    }
    shaded.resize(kept);
}

void ShadowReach::AddSidePatches(const MeshInstance& box, int axis, float side,
                                 std::vector<MeshInstance>& patches) {
    const Box b = BoxOf(box);
    const glm::vec3 half = WorldHalfSize(b);
    const int along = 2 - axis; // the face's horizontal axis
    const float bottom = b.centre.y - half.y, top = b.centre.y + half.y;
    glm::vec3 face = b.centre;
    face[axis] += side * half[axis];
    // Strips about a cell wide on the floor plane, so that each looks at the cells near it only.
    const float width = half[along] * 2.f;
    const int strips = std::clamp(static_cast<int>(std::ceil(width / std::min(_cell.x, _cell.y))), 1, Cells);
    const float step = width / static_cast<float>(strips);
    const glm::vec2 rise = _slope * (top - bottom);
    float runStart = 0.f, runHeight = bottom; // the strips being merged: where they start, how high
    auto flush = [&](float end) {
        if (runHeight <= bottom) return;
        const float start = std::max(runStart - PatchOverlap, 0.f),
                    stop = std::min(end + PatchOverlap, width);
        const float height = std::min(runHeight + PatchOverlap, top) - bottom;
        glm::vec3 centre = face;
        centre[along] += (start + stop) * 0.5f - half[along];
        centre.y = bottom + height * 0.5f;
        // The unit quad lies in x/y; its third axis becomes the face's normal.
        glm::mat4 model(0.f);
        model[0][along] = stop - start;
        model[1][1] = height;
        model[2][axis] = side;
        model[3] = glm::vec4(centre, 1.f);
        patches.push_back({PrimitiveKind::Quad, model, box.colour});
    };
    for (int i = 0; i < strips; ++i) {
        glm::vec3 a = face, c = face;
        a[along] += static_cast<float>(i) * step - half[along];
        c[along] += static_cast<float>(i + 1) * step - half[along];
        a.y = c.y = bottom;
        // The strip's shadow area on the floor plane: its bottom edge drawn out along the sunbeams.
        const glm::vec2 p = OnFloor(a), q = OnFloor(c);
        const glm::vec2 lo = glm::min(glm::min(p, q), glm::min(p, q) + rise);
        const glm::vec2 hi = glm::max(glm::max(p, q), glm::max(p, q) + rise);
        float reached = bottom;
        glm::ivec2 first, last;
        if (CellsUnder(lo, hi, first, last))
            for (int y = first.y; y <= last.y; ++y)
                for (int x = first.x; x <= last.x; ++x)
                    reached = std::max(reached, std::min(At(x, y).TopFor(&box), top));
        if (reached != runHeight) {
            flush(static_cast<float>(i) * step);
            runStart = static_cast<float>(i) * step;
            runHeight = reached;
        }
    }
    flush(width);
}

} // namespace App
