/*
 * Turns the surface's local box into a world-space NavBox, with size made positive and rotation
 * reduced to yaw.
 */
#include "engine/nav/NavSurface.h"

namespace Engine {

NavBox NavSurface::WorldBox() const {
    const Transform& t = GetTransform();
    NavBox box;
    box.center = t.TransformPoint(center);
    box.size = glm::abs(size * t.LossyScale());
    box.yawDegrees = NavBox::YawOf(t.Rotation());
    return box;
}

} // namespace Engine
