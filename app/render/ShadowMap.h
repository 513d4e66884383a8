#pragma once
// Fitting the sun's shadow map to what the camera sees. Plain math, no GL, so it can be tested alone.
#include "app/render/RenderList.h"

#include <glm/glm.hpp>

namespace App {

struct ShadowFit {
    bool valid = false;      // false when the camera sees none of the casters' layer
    glm::mat4 viewProj{1.f}; // world -> the light's clip space
    float texelSize = 0.f;   // world size of one map texel (the larger side)
};

// An orthographic light projection covering the part of the layer y in [0, casterHeight] that the
// camera sees up to `distance` along its view, for a sun shining along `lightDir`. Casters between the
// sun and that part are kept by extending the depth range towards the sun by `reach`. The window is
// moved in whole texels of a `mapSize` map, so shadow edges stay still while the camera pans.
ShadowFit FitShadow(const RenderCamera& camera, float aspect, glm::vec3 lightDir, int mapSize,
                    float casterHeight, float distance, float reach);

// Whether the mesh rises above `floorTop`: meshes lying flat on the floor (the floor itself, carpets,
// painted areas) have nothing below them to shade, so the map is spared filling them in.
bool CastsShadow(const MeshInstance& mesh, float floorTop);

// The floor area (min x, min z, max x, max z) a mesh stands on, for darkening where it meets the
// floor: only meshes reaching down to within `reachDown` of the floor and rising above `floorTop`.
bool FloorFootprint(const MeshInstance& mesh, float floorTop, float reachDown, glm::vec4& area);

// Half extents of the unit primitive about its origin (sizes in RenderList.h).
glm::vec3 HalfExtents(PrimitiveKind kind);

} // namespace App
