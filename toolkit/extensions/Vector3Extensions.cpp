/*
 * Stateless vector helpers: two rotate a vector by a transform's rotation or by its inverse, and
 * the other two rebuild a vector component by component.
 */
#include "toolkit/extensions/Vector3Extensions.h"

#include <cmath>

#include "engine/core/Random.h"

namespace Toolkit {

Engine::Vec3 Vector3Extensions::LocalToWorld(const Engine::Vec3& vector, const Engine::Transform& transform) {
    return transform.Rotation() * vector;
}

Engine::Vec3 Vector3Extensions::WorldToLocal(const Engine::Vec3& vector, const Engine::Transform& transform) {
    // Undoes LocalToWorld for the same transform, up to float rounding.
    return glm::inverse(transform.Rotation()) * vector;
}

Engine::Vec3 Vector3Extensions::JitterVector(const Engine::Vec3& vector, float xJit, float yJit, float zJit) {
    // Separate statements: the draw order x, y, z is part of the contract.
    const float ux = Engine::Random::Range(-xJit, xJit);
    const float uy = Engine::Random::Range(-yJit, yJit);
    const float uz = Engine::Random::Range(-zJit, zJit);
    // The jitter is relative, so a zero component stays zero; x = 10 with ux = 0.1 gives 11.
    return {vector.x * (1.f + ux), vector.y * (1.f + uy), vector.z * (1.f + uz)};
}

Engine::Vec3 Vector3Extensions::GetNaNSafeVector3(const Engine::Vec3& vector3) {
    auto clean = [](float v) { return std::isnan(v) ? 0.f : v; };
    return {clean(vector3.x), clean(vector3.y), clean(vector3.z)};
}

} // namespace Toolkit
