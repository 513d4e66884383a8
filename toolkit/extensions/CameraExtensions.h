#pragma once
// Screen points projected onto world planes through a camera.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace Toolkit {

class CameraExtensions {
public:
    // The point where the ray through `screenPosition` (pixels, origin bottom-left) meets the plane of
    // constant depth `z` (normal world forward). The distance along the ray is signed, so a plane behind
    // the camera gives a point behind it; a ray parallel to the plane gives the ray's origin.
    static Engine::Vec3 GetWorldPositionOnPlane(const Engine::Camera& camera,
                                                const Engine::Vec3& screenPosition, float z);
    // The same for the plane through `inPoint` with normal `inNormal` (need not be unit length; a zero
    // normal counts as parallel).
    static Engine::Vec3 GetWorldPositionOnPlane(const Engine::Camera& camera,
                                                const Engine::Vec3& screenPosition,
                                                const Engine::Vec3& inNormal, const Engine::Vec3& inPoint);
};

} // namespace Toolkit
