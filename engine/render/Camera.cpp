/*
 * Turns a camera's fields and its object's placement into view and projection matrices, and
 * carries points between world and screen with them. Projecting goes from world to view to clip
 * space and then to pixels; the way back inverts the combined matrix to make a ray, which the
 * depth and plane look-ups follow. The const getters cache both matrices and compare their inputs
 * on each call, so the public fields can be written directly.
 */
#include "engine/render/Camera.h"

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/data/FieldRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace Engine {

void Camera::Reflect(Fields<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView).Range(1, 179);
    f.Field("nearClipPlane", &Camera::nearClipPlane);
    f.Field("farClipPlane", &Camera::farClipPlane);
    f.Field("orthographic", &Camera::orthographic);
    f.Field("orthographicSize", &Camera::orthographicSize);
    f.Field("backgroundColor", &Camera::backgroundColor);
    f.Field("depth", &Camera::depth);
}

Camera* Camera::Main() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    // Asked every frame; the list keeps its storage between calls.
    static std::vector<Camera*> cameras;
    scene->FindObjectsOfType(cameras);
    for (Camera* c : cameras)
        if (c->GetSceneObject().CompareTag("MainCamera")) return c;
    return nullptr;
}

float Camera::Aspect() const { return static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()); }

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    const Vec3 position = t.Position();
    const Quat rotation = t.Rotation();
    if (_viewValid && position == _viewPosition && rotation == _viewRotation) return _view;
    // The object's scale is left out, so a scaled parent does not stretch the view or the depths
    // read from it.
    const Mat4 world = glm::translate(Mat4(1.f), position) * glm::mat4_cast(rotation);
    _view = glm::inverse(world);
    _viewPosition = position;
    _viewRotation = rotation;
    _viewValid = true;
    return _view;
}

Mat4 Camera::ProjectionMatrix() const {
    // Filled by position, so the order must match the struct's members. The aspect is among them,
    // so a resized screen also rebuilds the matrix.
    const ProjectionInputs inputs{fieldOfView,  Aspect(),         nearClipPlane,
                                  farClipPlane, orthographicSize, orthographic};
    if (_projectionInputs == inputs) return _projection;
    if (orthographic) {
        // With a size of 5 and an aspect of 1.6 the view spans -8 to 8 across and -5 to 5 up.
        const float h = orthographicSize, w = h * inputs.aspect;
        _projection = glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
    } else {
        _projection =
            glm::perspectiveLH_NO(glm::radians(fieldOfView), inputs.aspect, nearClipPlane, farClipPlane);
    }
    _projectionInputs = inputs;
    return _projection;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const {
    Vec3 screen;
    WorldToScreenPoints({&world, 1}, {&screen, 1});
    return screen;
}

void Camera::WorldToScreenPoints(std::span<const Vec3> world, std::span<Vec3> screen) const {
    const Mat4 viewMatrix = ViewMatrix(), projection = ProjectionMatrix();
    const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
    for (size_t i = 0; i < world.size() && i < screen.size(); ++i) {
        const Vec4 view = viewMatrix * Vec4(world[i], 1.f);
        const Vec4 clip = projection * view;
        const float w = std::fabs(clip.w) > 1e-8f ? clip.w : 1e-8f;
        const Vec3 ndc = Vec3(clip) / w;
        // An ndc.x of 0.5 on a screen 800 wide gives pixel 600. The depth is negative behind the
        // camera, where x and y still get values, so callers must check z.
        screen[i] = {(ndc.x * 0.5f + 0.5f) * width, (ndc.y * 0.5f + 0.5f) * height, view.z};
    }
}

Ray Camera::ScreenPointToRay(const Vec3& screen) const {
    const float nx = screen.x / static_cast<float>(Screen::Width()) * 2.f - 1.f;
    const float ny = screen.y / static_cast<float>(Screen::Height()) * 2.f - 1.f;
    const Mat4 inv = glm::inverse(ProjectionMatrix() * ViewMatrix());
    // Depths -1 and 1 are the near and far planes under the NO projections used above. The ray
    // therefore starts on the near plane, not at the camera, and screen.z plays no part.
    Vec4 nearP = inv * Vec4(nx, ny, -1.f, 1.f);
    Vec4 farP = inv * Vec4(nx, ny, 1.f, 1.f);
    nearP /= nearP.w;
    farP /= farP.w;
    Ray ray;
    ray.origin = Vec3(nearP);
    ray.direction = Math::Normalize(Vec3(farP) - Vec3(nearP));
    return ray;
}

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
    // The point at depth screen.z along the camera's forward axis.
    const Ray ray = ScreenPointToRay(screen);
    const Vec3 forward = GetTransform().Forward();
    const float along = glm::dot(ray.direction, forward);
    const Vec3 camPos = GetTransform().Position();
    // The origin is already some way ahead of the camera, so that part is taken off: depth 10 with
    // a near plane of 0.3 moves 9.7 further.
    if (orthographic) return ray.origin + forward * (screen.z - glm::dot(ray.origin - camPos, forward));
    // A slanted ray must run further than the depth it reaches: with along at 0.8, depth 4 takes 5
    // units.
    return camPos + ray.direction * (along > 1e-6f ? screen.z / along : 0.f);
}

bool ScreenPointToWorldPointInPlane(const Camera* camera, const Vec2& screenPoint, const Vec3& planePoint,
                                    const Vec3& planeNormal, Vec3& world) {
    Ray ray;
    if (camera) ray = camera->ScreenPointToRay(Vec3(screenPoint, 0.f));
    else ray = Ray{Vec3(screenPoint, -100.f), Vec3(0, 0, 1)};
    const float denom = glm::dot(planeNormal, ray.direction);
    if (std::fabs(denom) < 1e-6f) return false;
    // The normal's sign and length cancel out, so either side of the plane may be given. Distance
    // counts from the ray's origin.
    const float t = glm::dot(planePoint - ray.origin, planeNormal) / denom;
    if (t < 0.f) return false;
    world = ray.GetPoint(t);
    return true;
}

} // namespace Engine
