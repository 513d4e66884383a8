#pragma once
// Base of every behaviour and data component on a scene object.
//
// Lifecycle, called by the scene:
//   Awake      once, when its object is first active in the hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update, in the frame it was created (or first enabled)
//   Update / LateUpdate   every frame;  FixedUpdate   every physics step
//   OnTriggerEnter / OnTriggerExit   trigger contacts of a collider on its object
//   OnDisable  each time it stops being active and enabled (stops the routines it owns)
//   OnDestroy  once, when it is destroyed after having been awake
// Only the per-frame hooks a class overrides cost anything per frame.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/DataOrigin.h"

namespace Engine {

class SceneObject;
class Transform;
class Scene;
class Collider;

namespace Detail {
uint32_t NextComponentTypeId();
}

class Component : public Object {
public:
    enum Hook : unsigned { HookUpdate = 1, HookLateUpdate = 2, HookFixedUpdate = 4 };

    Component() = default;
    ~Component() override = default;

    SceneObject& GetSceneObject() const { return *_object; }
    Transform& GetTransform() const;
    Scene& GetScene() const;

    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _activeAndEnabled; }
    bool DestroyRequested() const { return _destroyRequested; }
    // TypeIdOf of the component's own class.
    uint32_t TypeId() const { return _typeId; }

    // Set by the data loader and shared by copies; null for components made in code.
    std::shared_ptr<const DataOrigin> dataOrigin;

    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInParent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Starts a routine owned by this component; its first step runs before this call returns.
    // On an inactive component nothing starts and an error is logged.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    template <class T> static constexpr unsigned HooksOf() {
        unsigned hooks = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) hooks |= HookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>) hooks |= HookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>) hooks |= HookFixedUpdate;
        return hooks;
    }
    // A small number per component class, for the scene's per-type lists and look-ups.
    template <class T> static uint32_t TypeIdOf() {
        static const uint32_t id = Detail::NextComponentTypeId();
        return id;
    }

private:
    friend class Scene;
    friend class SceneObject;

    SceneObject* _object = nullptr;
    unsigned _hooks = 0;
    bool _enabled = true;
    bool _activeAndEnabled = false;
    bool _awake = false;
    bool _started = false;
    bool _destroyRequested = false;
    std::vector<RoutineHandle> _routines;
    size_t _routinesPruneAt = 8;
    uint32_t _typeId = 0;
    uint64_t _sequence = 0; // order of creation in the scene, which look-ups keep
    // Positions in the scene's lists: components of this exact class, Update, LateUpdate, FixedUpdate.
    uint32_t _slot[4] = {UINT32_MAX, UINT32_MAX, UINT32_MAX, UINT32_MAX};
};

} // namespace Engine

#include "engine/scene/SceneObject.h"

namespace Engine {
template <class T> T* Component::GetComponent() const { return _object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInParent() const { return _object->GetComponentInParent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return _object->GetComponentInChildren<T>(includeInactive);
}
} // namespace Engine
