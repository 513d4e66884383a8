#pragma once
// A camera looking along its object's forward (+z) axis. Screen points are in pixels with the origin at
// the bottom-left corner; their z is the distance in front of the camera.
#include <optional>
#include <span>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class C> class Fields;

struct Ray {
    Vec3 origin{0.f};
    Vec3 direction{0.f, 0.f, 1.f};
    Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

class Camera : public Component {
public:
    static void Reflect(Fields<Camera>& f);
    float fieldOfView = 60.f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
    bool orthographic = false;
    float orthographicSize = 5.f; // half the view height in world units
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1.f};
    int depth = 0; // cameras draw in ascending depth

    // The first active camera on an object tagged "MainCamera", or null.
    static Camera* Main();

    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Vec3 WorldToScreenPoint(const Vec3& world) const;
    // Several points at once, each as WorldToScreenPoint gives it, the matrices read once.
    void WorldToScreenPoints(std::span<const Vec3> world, std::span<Vec3> screen) const;
    Vec3 ScreenToWorldPoint(const Vec3& screen) const;
    Ray ScreenPointToRay(const Vec3& screen) const;

private:
    // Asked for many times a frame (screen points of labels, arrows, the autopilot's steering), the
    // matrices are made again only when what they are made from changed.
    struct ProjectionInputs {
        float fieldOfView, aspect, nearClipPlane, farClipPlane, orthographicSize;
        bool orthographic;
        bool operator==(const ProjectionInputs&) const = default;
    };
    mutable bool _viewValid = false;
    mutable Vec3 _viewPosition{0.f};
    mutable Quat _viewRotation{1.f, 0.f, 0.f, 0.f};
    mutable Mat4 _view{1.f};
    mutable std::optional<ProjectionInputs> _projectionInputs;
    mutable Mat4 _projection{1.f};
};

// A ray through `screenPoint` meets the plane of `planePoint` with normal `planeNormal`; false (and
// `world` unchanged) when it runs parallel to the plane or meets it behind the camera. With no camera the
// screen point itself stands in the plane (for canvases drawn over the screen).
bool ScreenPointToWorldPointInPlane(const Camera* camera, const Vec2& screenPoint, const Vec3& planePoint,
                                    const Vec3& planeNormal, Vec3& world);

} // namespace Engine
