/*
 * Carries component and active-state changes through a tree of scene objects. An object starts out
 * inactive in the hierarchy, so components attached before its first activation wait for it.
 * UpdateActiveInHierarchy then wakes those not yet awake, hands the enabled ones to the scene and
 * goes on to the children. Awake runs in the middle of this and may change the same tree, so the
 * state is tested again after it.
 */
#include "engine/scene/SceneObject.h"

#include "engine/scene/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : _scene(&scene), _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() {
    // Children go first so that every handle into the subtree is dead before this one.
    _children.clear();
    for (auto& c : _components) _scene->Unregister(*c);
    _components.clear();
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, unsigned hooks, uint32_t typeId) {
    Component& c = *component;
    c._object = this;
    c._hooks = hooks;
    c._typeId = typeId;
    _components.push_back(std::move(component));
    _scene->Register(c);
    if (_activeInHierarchy) {
        Ref<Component> alive(&c);
        if (!c._awake) {
            c._awake = true;
            c.Awake();
        }
        // Awake may have destroyed or disabled the component, so both are tested again before it
        // goes live.
        if (alive && c._enabled && !c._destroyRequested) _scene->Activate(c);
    }
    return c;
}

void SceneObject::SetFlags(unsigned flags) {
    const bool prototypeChanged = (flags ^ _flags) & Prototype;
    _flags = flags;
    if (prototypeChanged) _scene->StructureChanged(*this); // look-ups pass over prototypes
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    UpdateActiveInHierarchy(_parent ? _parent->_activeInHierarchy : true);
}

void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && _activeSelf;
    // An unchanged state ends the walk, since the descendants' states depend on this one and their
    // own flags.
    if (now == _activeInHierarchy) return;
    _activeInHierarchy = now;
    Ref<SceneObject> alive(this);
    // Hooks may add components; index so that the loop sees a stable list position.
    for (size_t i = 0; i < _components.size() && alive; ++i) {
        Component& c = *_components[i];
        if (c._destroyRequested) continue;
        if (now) {
            if (!c._awake) {
                c._awake = true;
                c.Awake();
            }
            if (alive && _activeInHierarchy && c._enabled) _scene->Activate(c);
        } else {
            _scene->Deactivate(c);
        }
    }
    // Passes on the field, not the local value: a hook in the loop above may have flipped it.
    for (size_t i = 0; i < _children.size() && alive; ++i)
        _children[i]->UpdateActiveInHierarchy(_activeInHierarchy);
}

} // namespace Engine
