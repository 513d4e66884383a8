#include "app/render/ShadowMap.h"

#include <glm/ext/matrix_clip_space.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace App {
namespace {

// The light's view: left-handed like the camera's, looking along the light.
glm::mat4 LightView(glm::vec3 forward) {
    glm::vec3 up(0.f, 1.f, 0.f);
    if (std::fabs(glm::dot(up, forward)) > 0.99f) up = glm::vec3(0.f, 0.f, 1.f);
    const glm::vec3 right = glm::normalize(glm::cross(up, forward));
    up = glm::cross(forward, right);
    return glm::transpose(glm::mat4(glm::mat3(right, up, forward)));
}

// Half sizes of the mesh's world bounding box.
glm::vec3 WorldExtents(const MeshInstance& mesh) {
    const glm::vec3 half = HalfExtents(mesh.kind);
    const glm::mat3 m(mesh.model);
    return glm::abs(m[0]) * half.x + glm::abs(m[1]) * half.y + glm::abs(m[2]) * half.z;
}

} // namespace

glm::vec3 HalfExtents(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::Capsule:
    case PrimitiveKind::Cylinder: return {0.5f, 1.f, 0.5f};
    case PrimitiveKind::Plane: return {5.f, 0.f, 5.f};
    case PrimitiveKind::Quad: return {0.5f, 0.5f, 0.f};
    default: return glm::vec3(0.5f);
    }
}

bool CastsShadow(const MeshInstance& mesh, float floorTop) {
    return mesh.model[3].y + WorldExtents(mesh).y > floorTop;
}

bool FloorFootprint(const MeshInstance& mesh, float floorTop, float reachDown, glm::vec4& area) {
    const glm::vec3 centre(mesh.model[3]), extents = WorldExtents(mesh);
    if (centre.y + extents.y <= floorTop || centre.y - extents.y > reachDown) return false;
    area = glm::vec4(centre.x - extents.x, centre.z - extents.z, centre.x + extents.x, centre.z + extents.z);
    return true;
}

ShadowFit FitShadow(const RenderCamera& camera, float aspect, glm::vec3 lightDir, int mapSize,
                    float casterHeight, float distance, float reach) {
    ShadowFit fit;
    if (glm::dot(lightDir, lightDir) < 1e-8f || mapSize < 2) return fit;
    const glm::mat4 proj = camera.ProjectionMatrix(aspect);
    const glm::mat4 invViewProj = glm::inverse(proj * camera.ViewMatrix());
    // Frustum corners with the far plane pulled in to `distance`: near and far at each NDC corner.
    std::array<glm::vec3, 8> corners;
    for (int i = 0; i < 4; ++i) {
        const glm::vec2 ndc((i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f);
        glm::vec4 a = invViewProj * glm::vec4(ndc, -1.f, 1.f);
        glm::vec4 b = invViewProj * glm::vec4(ndc, 1.f, 1.f);
        const glm::vec3 n = glm::vec3(a) / a.w, f = glm::vec3(b) / b.w;
        const float span = glm::length(f - n);
        corners[i] = n;
        corners[i + 4] = span > distance ? n + (f - n) * (distance / span) : f;
    }
    // The seen part of the layer is the frustum cut by the slab 0 <= y <= casterHeight; its corners are
    // the frustum's corners inside the slab and its edges' crossings of the slab's two planes.
    constexpr int edges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                  {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    std::vector<glm::vec3> points;
    for (const glm::vec3& c : corners)
        if (c.y >= 0.f && c.y <= casterHeight) points.push_back(c);
    for (const auto& e : edges) {
        const glm::vec3 a = corners[e[0]], b = corners[e[1]];
        for (float plane : {0.f, casterHeight}) {
            const float da = a.y - plane, db = b.y - plane;
            if ((da < 0.f) == (db < 0.f) || da == db) continue;
            points.push_back(a + (b - a) * (da / (da - db)));
        }
    }
    if (points.empty()) return fit;

    const glm::vec3 forward = glm::normalize(lightDir);
    const glm::mat4 view = LightView(forward);
    glm::vec3 lo(1e30f), hi(-1e30f);
    for (const glm::vec3& p : points) {
        const glm::vec3 v = glm::vec3(view * glm::vec4(p, 1.f));
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // Whole texels: while the camera only pans, the window keeps its size and moves texel by texel.
    const glm::vec2 size = glm::max(glm::vec2(hi - lo), glm::vec2(1e-3f));
    const glm::vec2 texel = size / static_cast<float>(mapSize - 1);
    const glm::vec2 start = glm::floor(glm::vec2(lo) / texel) * texel;
    const glm::vec2 end = start + texel * static_cast<float>(mapSize);
    const glm::mat4 lightProj = glm::orthoLH_NO(start.x, end.x, start.y, end.y, lo.z - reach, hi.z + 1.f);
    fit.valid = true;
    fit.viewProj = lightProj * view;
    fit.texelSize = std::max(texel.x, texel.y);
    return fit;
}

} // namespace App
