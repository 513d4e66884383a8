#include "game/core/Helpers.h"

#include "engine/scene/Scene.h"

namespace Project::Scripts::Utils {

Engine::Camera* Helpers::Camera() {
    if (!_camera) _camera = Engine::Camera::Main();
    return _camera.Get();
}

Engine::Camera* Helpers::UICamera() {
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
    if (it == waits.end()) it = waits.emplace(time, std::make_unique<Engine::WaitForSeconds>(time)).first;
    return *it->second;
}

} // namespace Project::Scripts::Utils
