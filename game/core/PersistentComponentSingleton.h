#pragma once
// A scene component that registers itself when created and survives scene loads; a second one of the
// same class destroys its own object.
#include "engine/scene/Scene.h"

namespace Project::Scripts::Utils {

template <class T> class PersistentComponentSingleton : public Engine::Component {
public:
    static T* Instance() { return _instance.Get(); }

    // Derived classes that override Awake call this first and stop when it returns false.
    void Awake() override { Register(); }

protected:
    bool Register() {
        if (_instance) {
            if (_instance.Get() != this) GetScene().Destroy(GetSceneObject());
            return _instance.Get() == this;
        }
        _instance = static_cast<T*>(this);
        GetSceneObject().SetFlags(GetSceneObject().Flags() | Engine::DontDestroyOnLoad);
        return true;
    }

private:
    static inline Engine::Ref<T> _instance;
};

} // namespace Project::Scripts::Utils
