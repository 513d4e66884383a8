/*
 * Cameras and wait objects are kept in static caches that fill on the first request. The camera
 * references are tested on each call, so a cached camera that has gone leads to a new lookup. The
 * canvas conversion takes its camera from the same cache.
 */
#include "game/core/Helpers.h"

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace Project::Scripts::Utils {

Engine::Camera* Helpers::Camera() {
    if (!_camera) _camera = Engine::Camera::Main();
    return _camera.Get();
}

Engine::Camera* Helpers::UICamera() {
    // With no active scene or no tagged object nothing is cached, so the result is null and the
    // next call searches again.
    if (!_uiCamera)
        if (Engine::Scene* scene = Engine::Scene::Active())
            if (Engine::SceneObject* o = scene->FindWithTag("UICamera")) _uiCamera = o->GetComponent<Engine::Camera>();
    return _uiCamera.Get();
}

std::unordered_map<float, std::unique_ptr<Engine::WaitForSeconds>>& Helpers::WaitDictionary() {
    static std::unordered_map<float, std::unique_ptr<Engine::WaitForSeconds>> waits;
    return waits;
}

const Engine::WaitForSeconds& Helpers::GetWait(float time) {
    auto& waits = WaitDictionary();
    auto it = waits.find(time);
    // Entries are never removed, so a returned reference stays valid while later durations are
    // added. Keys match by exact float value.
    if (it == waits.end()) it = waits.emplace(time, std::make_unique<Engine::WaitForSeconds>(time)).first;
    return *it->second;
}

} // namespace Project::Scripts::Utils

namespace Project::Scripts::Utils {

bool Helpers::IsOverUI() {
    _eventDataCurrentPosition = Engine::PointerEventData{};
    _eventDataCurrentPosition.position = Engine::Input::PointerPosition();
    // The list is shared between calls; without this reset, a call with no current event system
    // would answer from the previous hits.
    _results = {};
    if (Engine::EventSystem* events = Engine::EventSystem::Current())
        events->RaycastAll(_eventDataCurrentPosition.position, _results);
    return !_results.empty();
}

Engine::Vec3 Helpers::GetWorldPositionOfCanvasElement(const Engine::RectTransform& element) {
    element.UpdateLayout(); // the position of a change made this frame
    const Engine::Transform& t = element.GetTransform();
    const Engine::Vec3 p = t.Position();
    Engine::Vec3 world(0.f); // the conversion's success is not checked: a miss gives the zero vector
    // The element's position serves twice: its x and y are the screen point, and the whole vector
    // is a point on the plane facing along t.Forward().
    Engine::ScreenPointToWorldPointInPlane(Camera(), Engine::Vec2(p.x, p.y), p, t.Forward(), world);
    return world;
}

} // namespace Project::Scripts::Utils
