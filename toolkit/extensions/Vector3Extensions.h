#pragma once
// Small helpers on 3D vectors: rotating directions between a scene object's frame and the world,
// proportional random jitter, and NaN clean-up.
#include "engine/core/Math.h"
#include "engine/scene/Transform.h"

namespace Toolkit {

class Vector3Extensions {
public:
    // Direction only: rotated by the transform's world rotation (no scale, no translation).
    static Engine::Vec3 LocalToWorld(const Engine::Vec3& vector, const Engine::Transform& transform);
    // Rotated by the inverse of the transform's world rotation.
    static Engine::Vec3 WorldToLocal(const Engine::Vec3& vector, const Engine::Transform& transform);
    // Each component times (1 + u), u drawn from [-jit, +jit] in the order x, y, z (three draws always).
    static Engine::Vec3 JitterVector(const Engine::Vec3& vector, float xJit = 0.f, float yJit = 0.f,
                                     float zJit = 0.f);
    // NaN components become 0; infinities stay.
    static Engine::Vec3 GetNaNSafeVector3(const Engine::Vec3& vector3);
};

} // namespace Toolkit
