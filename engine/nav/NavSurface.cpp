/*
 * Turns a surface's local box into the world-space NavBox the graph builds from, and pairs each
 * surface kind with its text name.
 */
#include "engine/nav/NavSurface.h"

#include "engine/data/FieldRegistry.h"

namespace Engine {

template <> struct EnumNames<NavSurfaceKind> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, NavSurfaceKind> names[] = {
        {"Walkable", NavSurfaceKind::Walkable}, {"Obstacle", NavSurfaceKind::Obstacle}, {"Ignore", NavSurfaceKind::Ignore}};
};

void NavSurface::Reflect(Fields<NavSurface>& f) {
    f.Field("kind", &NavSurface::kind);
    f.Field("center", &NavSurface::center);
    f.Field("size", &NavSurface::size);
}

NavBox NavSurface::WorldBox() const {
    const Transform& t = GetTransform();
    NavBox box;
    box.center = t.TransformPoint(center);
    // The absolute value keeps the size from going negative under a mirrored scale: 2 at scale -3
    // gives 6.
    box.size = glm::abs(size * t.LossyScale());
    box.yawDegrees = NavBox::YawOf(t.Rotation());
    return box;
}

} // namespace Engine
