#include "app/render/FrustumCull.h"

#include <algorithm>
#include <cmath>

namespace App {

Frustum::Frustum(const glm::mat4& m) {
    // Rows of the matrix (glm is column-major): plane i is row 3 +/- row (i / 2).
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    for (int axis = 0; axis < 3; ++axis) {
        _planes[static_cast<size_t>(axis * 2)] = row(3) + row(axis);
        _planes[static_cast<size_t>(axis * 2 + 1)] = row(3) - row(axis);
    }
    for (glm::vec4& p : _planes) {
        const float length = glm::length(glm::vec3(p));
        if (length > 0.f) p /= length;
    }
}

bool Frustum::IntersectsSphere(const glm::vec3& center, float radius) const {
    for (const glm::vec4& p : _planes)
        if (glm::dot(glm::vec3(p), center) + p.w < -radius) return false;
    return true;
}

float BoundingRadius(PrimitiveKind kind) {
    switch (kind) {
    case PrimitiveKind::Cube:
    case PrimitiveKind::Model:
        return 0.8661f; // half the diagonal of the unit cube
    case PrimitiveKind::Sphere:
        return 0.5f;
    case PrimitiveKind::Capsule:
        return 1.f;
    case PrimitiveKind::Cylinder:
        return 1.1181f; // radius 0.5, half height 1
    case PrimitiveKind::Cone:
        return 0.7072f; // radius 0.5, half height 0.5
    case PrimitiveKind::Plane:
        return 7.0711f; // half the diagonal of 10 x 10
    case PrimitiveKind::Quad:
        return 0.7072f;
    }
    return 1e9f; // an unknown shape is never culled
}

float WorldRadius(const MeshInstance& instance) {
    const glm::mat4& m = instance.model;
    const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
    const float xx = glm::dot(x, x), yy = glm::dot(y, y), zz = glm::dot(z, z);
    // With perpendicular axes (rotation and scale) the longest one is the sphere's largest stretch; a
    // sheared matrix is bounded by the square root of the sum of all three.
    const float tolerance = 1e-3f * (xx + yy + zz);
    const bool perpendicular = std::abs(glm::dot(x, y)) <= tolerance &&
                               std::abs(glm::dot(y, z)) <= tolerance && std::abs(glm::dot(x, z)) <= tolerance;
    const float scale = std::sqrt(perpendicular ? std::max({xx, yy, zz}) : xx + yy + zz);
    return BoundingRadius(instance.kind) * scale;
}

bool IsVisible(const Frustum& frustum, const MeshInstance& instance) {
    return frustum.IntersectsSphere(glm::vec3(instance.model[3]), WorldRadius(instance));
}

void CollectVisible(const Frustum& frustum, const std::vector<MeshInstance>& instances,
                    std::vector<const MeshInstance*>& out) {
    for (const MeshInstance& m : instances)
        if (IsVisible(frustum, m)) out.push_back(&m);
}

} // namespace App
