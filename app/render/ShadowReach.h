#pragma once
// Where the sun's shadow can fall this frame, so that receivers pay for the shadow map's filtered
// lookups only there: under a software rasteriser those lookups are most of a shaded pixel's cost,
// while most of the floor lies in sunlight.
//
// Every point is taken along its ray to the sun down to the floor plane (y = 0); a point can lie in
// shadow only where a caster stands higher on the same ray. A coarse grid over the floor plane records
// the highest casters over each cell. A receiver under no caster but itself (a box does not shade its
// own sunlit faces; the parts of a model count as one body) is drawn with the program without lookups,
// which gives the same colour there. A flat slab on the floor (the floor itself, a carpet, a painted
// area) partly in shadow is drawn without lookups, and patches on its top face, where a caster stands
// over it, are drawn with them over it; its sides, a few pixels high at most, stay without.
//
// PatchFaces goes further for the boxes left shaded whole (walls, counters, machines): such a box is drawn
// without lookups and patched only on the faces that the camera and the sun both see, over the parts of
// them a caster's shadow can reach. A face turned from the sun takes no sunlight, so a shadow cannot
// change it.
//
// Plain math, no GL.
#include "app/render/RenderList.h"

#include <vector>

namespace App {

class ShadowReach {
public:
    static constexpr int Cells = 64;          // across the casters' extent, each way
    static constexpr float SlabHeight = 0.2f; // at most, of a box that is patched as a slab

    // Records this frame's casters for a sun shining along `lightDir`; a lookup finds a caster up to
    // `reach` world units from the receiving point.
    void Build(const glm::vec3& lightDir, float reach, const std::vector<const MeshInstance*>& casters);
    // Sorts receivers, in the order given, into those a shadow may darken, those in sunlight and the slabs
    // in sunlight in part (`patched`), and adds the patches over those slabs. Patches lie in their slab's
    // top face.
    void Split(const std::vector<const MeshInstance*>& receivers, std::vector<const MeshInstance*>& shaded,
               std::vector<const MeshInstance*>& lit, std::vector<const MeshInstance*>& patched,
               std::vector<MeshInstance>& patches);
    // Moves the upright boxes out of `shaded` into `patched`, adding patches over their faces seen from
    // `eye` where a shadow may fall, or into `lit` when there is none.
    void PatchFaces(const glm::vec3& eye, std::vector<const MeshInstance*>& shaded,
                    std::vector<const MeshInstance*>& lit, std::vector<const MeshInstance*>& patched,
                    std::vector<MeshInstance>& patches);

private:
    // Whether two casters are one body: the same instance, or parts of one model (which share its box).
    static bool SameBody(const MeshInstance* a, const MeshInstance* b) {
        return a == b || (a && b && a->kind == PrimitiveKind::Model && b->kind == PrimitiveKind::Model &&
                          a->model == b->model);
    }
    // A box on the floor plane and the height of what stands over it.
    struct Column {
        glm::vec2 lo, hi;
        float top;
        const MeshInstance* caster;
    };
    // The highest caster over a cell and the highest of all others.
    struct Cell {
        float top, otherTop;
        const MeshInstance* caster;
        void Add(float height, const MeshInstance* by);
        float TopFor(const MeshInstance* receiver) const { return SameBody(receiver, caster) ? otherTop : top; }
    };
    glm::vec2 OnFloor(const glm::vec3& p) const { return glm::vec2(p.x, p.z) + _slope * p.y; }
    glm::vec2 OnFloorVector(const glm::vec3& v) const { return glm::vec2(v.x, v.z) + _slope * v.y; }
    // The cells under [lo, hi] (clamped to the grid); false when it misses the grid.
    bool CellsUnder(glm::vec2 lo, glm::vec2 hi, glm::ivec2& first, glm::ivec2& last) const;
    const Cell& At(int x, int y) const { return _cells[static_cast<size_t>(y * Cells + x)]; }
    bool AddSlabPatches(const MeshInstance& slab, std::vector<MeshInstance>& patches);
    // Patches over the side face of `box` whose outward normal is `side` times world axis `axis` (0: x,
    // 2: z): strips along the face, each from the bottom up to the highest shadow its floor-plane
    // shadow area can hold.
    void AddSidePatches(const MeshInstance& box, int axis, float side, std::vector<MeshInstance>& patches);

    bool _everywhere = false; // a sun too low to bound: every receiver may be in shadow
    glm::vec2 _slope{0.f};    // floor-plane shift per unit of height
    glm::vec3 _toSun{0.f, 1.f, 0.f}; // unit
    glm::vec2 _origin{0.f}, _cell{1.f};
    std::vector<Cell> _cells;      // heights raised by the reach
    std::vector<Column> _columns;  // this frame's casters, in slices
    std::vector<glm::ivec4> _runs; // patches being merged row by row: first x, last x, first y, last y
    std::vector<glm::ivec4> _merged;
};

} // namespace App
