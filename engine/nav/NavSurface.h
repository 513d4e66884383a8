#pragma once
// Marks its object's box as walkable floor or as an obstacle for the navigation graph. The box is given in
// the object's local space (centre, size) and follows its transform; only turns about y are honoured.
// An object with a NavSurface is described by it alone: its own solid colliders are not also taken as
// obstacles (use Ignore to leave a solid collider, such as a moving character's, out of the graph).
#include "engine/nav/NavGeometry.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class C> class Fields;

enum class NavSurfaceKind { Walkable, Obstacle, Ignore };

class NavSurface : public Component {
public:
    static void Reflect(Fields<NavSurface>& f);
    NavSurfaceKind kind = NavSurfaceKind::Walkable;
    Vec3 center{0.f};
    // For a floor, the top face of this box is walked on; a zero height gives a plane.
    Vec3 size{1.f, 0.f, 1.f};

    // The box in world space, as the graph builds it.
    NavBox WorldBox() const;
};

} // namespace Engine
