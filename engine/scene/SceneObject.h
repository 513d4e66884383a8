#pragma once
// A node of the scene: name, tag, active flag, transform, components and child objects. It owns its
// components and children. Create objects through Scene; destroy them with Scene::Destroy (deferred to the
// end of the frame).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/DataOrigin.h"
#include "engine/scene/Transform.h"

namespace Engine {

class Component;
class Scene;

enum HideFlags : unsigned {
    HideNone = 0,
    HideInHierarchy = 1,
    DontSave = 2,
    DontDestroyOnLoad = 4,
    Prototype = 8, // part of a loaded template: never found by look-ups, only copied
    DrawOnly = 16, // only drawn, placed anew from the game's state every frame (with its children): no part
                   // of the state that runs compare
};

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }
    unsigned Flags() const { return _flags; }
    void SetFlags(unsigned flags);

    // Set by the data loader and shared by copies; null for objects made in code.
    std::shared_ptr<const DataOrigin> dataOrigin;

    Transform& GetTransform() { return _transform; }
    const Transform& GetTransform() const { return _transform; }
    Scene& GetScene() const { return *_scene; }

    // Own flag, and whether this object and all its ancestors are active.
    bool ActiveSelf() const { return _activeSelf; }
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);
    bool DestroyRequested() const { return _destroyRequested; }

    template <class T, class... Args> T& AddComponent(Args&&... args);
    // The first component of type T on this object (enabled or not), or null.
    template <class T> T* GetComponent() const;
    template <class T> std::vector<T*> GetComponents() const;
    // This object first, then its parent, and so on.
    template <class T> T* GetComponentInParent() const;
    // This object first, then its descendants depth-first; inactive ones only when asked.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    SceneObject* Parent() const { return _parent; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }

    // Counts running tweens on this object (kept by the tween module so the test costs nothing).
    int RunningTweens() const { return _runningTweens; }
    void AdjustRunningTweens(int delta) { _runningTweens += delta; }

private:
    friend class Scene;
    friend class Transform;
    friend class Component;

    Component& Attach(std::unique_ptr<Component> component, unsigned hooks, uint32_t typeId);
    void UpdateActiveInHierarchy(bool parentActive);

    Scene* _scene;
    std::string _name;
    std::string _tag = "Untagged";
    unsigned _flags = HideNone;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroyRequested = false;
    int _runningTweens = 0;
    Transform _transform;
    SceneObject* _parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
};

} // namespace Engine

#include "engine/scene/Component.h"

namespace Engine {

template <class T, class... Args> T& SceneObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component), Component::HooksOf<T>(), Component::TypeIdOf<T>());
    return ref;
}

template <class T> T* SceneObject::GetComponent() const {
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->DestroyRequested()) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->DestroyRequested()) out.push_back(t);
    return out;
}

template <class T> T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->_parent)
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T> T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : _children)
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !_activeInHierarchy) return out;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : _children)
        for (T* t : child->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

} // namespace Engine
