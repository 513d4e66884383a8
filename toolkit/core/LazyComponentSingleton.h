#pragma once
// A scene component reached through the class-level Instance(), made on first use. The first access takes
// the first active T of the active scene; with none there it makes an object named "T" carrying a new T.
// There is no duplicate check, no hiding and no persistence across scene loads. The slot is a weak handle,
// so once the cached component (or its object) is destroyed the next access looks again.
#include "engine/scene/Scene.h"

namespace Toolkit {

template <class T> class LazyComponentSingleton : public Engine::Component {
public:
    // Needs an active scene.
    static T& Instance() {
        if (!_instance) {
            Engine::Scene& scene = *Engine::Scene::Active();
            _instance = scene.FindObjectOfType<T>();
            if (!_instance) _instance = &scene.CreateObject("T").AddComponent<T>();
        }
        return *_instance;
    }
    // Whether the slot currently holds a live instance (does not search or create).
    static bool HasInstance() { return static_cast<bool>(_instance); }

private:
    static inline Engine::Ref<T> _instance;
};

} // namespace Toolkit
