#pragma once
// Mesh data of the unit primitives (sizes in RenderList.h). Triangles wind so that
// cross(b - a, c - a) points along the outward normal; the renderer sets the front face to match
// the left-handed view.

#include "app/render/RenderList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace App {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    bool closed = true; // false for one-sided surfaces (Plane, Quad), which are drawn without culling
};

// Levels of detail of the round primitives: 0 is the finest, each further one has fewer segments.
inline constexpr int PrimitiveDetailCount = 5;
// Whether the kind has coarser levels; cubes, planes and quads are the same at every level.
bool HasDetailLevels(PrimitiveKind kind);
// The coarsest level that still looks round for a shape `pixels` in radius on screen.
int DetailForRadius(float pixels);
// Radius in world units of the instance's rounded outline (for DetailForRadius): the unit round
// primitives all have radius 0.5 across their axis, which is less than their bounding sphere's.
float RoundRadius(const MeshInstance& instance);

MeshData BuildPrimitive(PrimitiveKind kind, int detail = 0);

} // namespace App
