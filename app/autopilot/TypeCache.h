#pragma once
// The components of one class in a scene, inactive ones included, in order of creation (as
// FindObjectsOfType finds them), looked up again only when they changed (Scene::StructureVersion).
// Callers test activity themselves: that changes from frame to frame and is no change of the list.
#include <cassert>
#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"

namespace App {

template <class T> class TypeCache {
public:
    const std::vector<T*>& Get(const Engine::Scene& scene) {
        const uint64_t version = scene.StructureVersion<T>();
        if (!_valid || _version != version) {
            scene.FindObjectsOfType(_list, true);
            _version = version;
            _valid = true;
        }
        assert(_list == scene.FindObjectsOfType<T>(true));
        return _list;
    }

private:
    std::vector<T*> _list;
    uint64_t _version = 0;
    bool _valid = false;
};

} // namespace App
