#pragma once
// One pooled copy: the wrapped scene object, the identifier of the pool it belongs to, and the events
// raised when the copy is handed out and when it goes back. Pools, the release queue and users share
// ownership of the wrapper, so a queued or remembered copy never dangles; the scene object itself is a
// weak handle that tests false once the scene destroys it.
#include <string>

#include "engine/core/CallbackList.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Toolkit {

class PoolableObject {
public:
    explicit PoolableObject(Engine::SceneObject& sceneObject) : sceneObject(&sceneObject) {}
    PoolableObject(const PoolableObject&) = delete;
    PoolableObject& operator=(const PoolableObject&) = delete;

    // Sets the pool identifier once; a second call logs an error and keeps the first identifier.
    void Init(const std::string& newPoolId);
    void OnUse() { OnUseEvent.Invoke(); }
    void OnReleased() { OnReleasedEvent.Invoke(); }

    const std::string& PoolId() const { return _poolId; }
    bool IsInitialized() const { return _isInitialized; }
    // The scene object's transform; the object must still exist.
    Engine::Transform& GetTransform() const { return sceneObject->GetTransform(); }
    // Whether the wrapped scene object still exists and is not about to be destroyed.
    bool Alive() const { return sceneObject && !sceneObject->DestroyRequested(); }

    Engine::CallbackList<> OnReleasedEvent;
    Engine::CallbackList<> OnUseEvent;
    const Engine::Ref<Engine::SceneObject> sceneObject;

private:
    bool _isInitialized = false;
    std::string _poolId;
};

} // namespace Toolkit
