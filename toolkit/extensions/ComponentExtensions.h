#pragma once
// Adds a component only when the object has no live one of that type.
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"

namespace Toolkit {

class ComponentExtensions {
public:
    template <class T> static T& AddIfNotExists(Engine::SceneObject& cp) {
        if (T* existing = cp.GetComponent<T>()) return *existing;
        return cp.AddComponent<T>();
    }
    template <class T> static T& AddIfNotExists(Engine::Component& cp) {
        return AddIfNotExists<T>(cp.GetSceneObject());
    }
};

} // namespace Toolkit
