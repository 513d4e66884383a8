#pragma once
#include "engine/scene/Scene.h"

namespace Project::Scripts::Utils {

class BootStrapper {
public:
    BootStrapper() = delete;
    // Runs once when the game starts, before the first scene is loaded. There is nothing to prepare.
    static void Execute() {}

    // Makes an object named after T carrying a T, unless an active T exists already.
    template <class T> static void CreateObject() {
        Engine::Scene& scene = *Engine::Scene::Active();
        if (scene.FindObjectOfType<T>()) return;
        Engine::SceneObject& object = scene.CreateObject(Engine::TypeName<T>());
        object.template AddComponent<T>();
    }
};

} // namespace Project::Scripts::Utils
