#pragma once
// A scene component reached through the class-level Instance. The first access searches the scene; with
// none there, a hidden unnamed object carrying a new T is made, so Instance never fails. An instance marked
// for destruction no longer answers (a level being replaced must not serve the new level's calls for the
// rest of its last frame): the next access searches again.
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Project::Scripts::Utils {

template <class T> class ComponentSingleton : public Engine::Component {
public:
    static T& Instance() {
        if (_instance && (_instance->DestroyRequested() || _instance->GetSceneObject().DestroyRequested()))
            _instance = {};
        if (!_instance) {
            Engine::Scene& scene = *Engine::Scene::Active();
            const auto found = scene.FindObjectsOfType<T>();
            if (!found.empty()) {
                _instance = found.front();
                if (found.size() > 1)
                    Engine::Log::Error("There is more than one " + Engine::TypeName<T>() + " in the scene.");
            }
            if (!_instance) {
                Engine::SceneObject& object = scene.CreateObject("");
                object.SetFlags(Engine::HideInHierarchy | Engine::DontSave);
                _instance = &object.AddComponent<T>();
            }
        }
        return *_instance;
    }

private:
    static inline Engine::Ref<T> _instance;
};

} // namespace Project::Scripts::Utils
