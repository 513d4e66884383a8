#pragma once
// View-frustum culling of mesh instances by bounding spheres: an instance is dropped only when its
// primitive's bounding sphere, placed by its model matrix, lies wholly outside one of the six planes.
// Conservative: whatever may touch the view is kept.
#include "app/render/RenderList.h"

#include <array>
#include <vector>

namespace App {

class Frustum {
public:
    // The planes of a combined projection * view matrix (OpenGL clip space).
    explicit Frustum(const glm::mat4& viewProj);
    bool IntersectsSphere(const glm::vec3& center, float radius) const;

private:
    std::array<glm::vec4, 6> _planes; // inward normals, normalised: dot(n, p) + d >= 0 inside
};

// Radius of the sphere about the primitive's origin that holds the unit primitive.
float BoundingRadius(PrimitiveKind kind);
// Radius of the sphere about the instance's origin that holds it, its model matrix applied.
float WorldRadius(const MeshInstance& instance);
bool IsVisible(const Frustum& frustum, const MeshInstance& instance);
// Appends the visible instances of `instances` to `out`.
void CollectVisible(const Frustum& frustum, const std::vector<MeshInstance>& instances,
                    std::vector<const MeshInstance*>& out);

} // namespace App
