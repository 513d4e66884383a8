/*
 * Intersects the camera's ray through a screen point with a plane; the depth form builds a normal
 * and a point, then uses the general form.
 */
#include "toolkit/extensions/CameraExtensions.h"

#include <cmath>

namespace Toolkit {

Engine::Vec3 CameraExtensions::GetWorldPositionOnPlane(const Engine::Camera& camera,
                                                       const Engine::Vec3& screenPosition, float z) {
    return GetWorldPositionOnPlane(camera, screenPosition, Engine::Math::Forward(),
                                   Engine::Vec3(0.f, 0.f, z));
}

Engine::Vec3 CameraExtensions::GetWorldPositionOnPlane(const Engine::Camera& camera,
                                                       const Engine::Vec3& screenPosition,
                                                       const Engine::Vec3& inNormal,
                                                       const Engine::Vec3& inPoint) {
    const Engine::Ray ray = camera.ScreenPointToRay(screenPosition);
    // Unit length keeps the parallel test below independent of the size of `inNormal`.
    const Engine::Vec3 normal = Engine::Math::Normalize(inNormal);
    const float along = glm::dot(ray.direction, normal);
    // Parallel (or no plane at all): the distance is taken as 0.
    if (std::fabs(along) < 1e-6f) return ray.origin;
    // With origin (0,0,-10), direction and normal (0,0,1) and point (0,0,5), this gives 15 / 1 =
    // 15, so the result is (0,0,5).
    const float distance = glm::dot(inPoint - ray.origin, normal) / along;
    return ray.GetPoint(distance);
}

} // namespace Toolkit
