#pragma once
// An event whose listeners are bound in data: a list of (target object, component type, operation,
// optional argument), plus listeners added by code. Components declare the operations data may bind with
// Fields::Operation. In a data file:
//   "onClick": [ { "target": {"ref": "/Managers"}, "component": "LevelManager", "operation": "NextLevel" } ]
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"

namespace Engine {

struct SceneEventCall {
    Ref<SceneObject> target;
    std::string component;
    std::string operation;
    nlohmann::json argument; // null when the operation takes none
};

class SceneEvent {
public:
    std::vector<SceneEventCall> calls;
    CallbackList<> listeners;

    // Calls the bound operations in order (skipping targets that are gone), then the code listeners.
    void Invoke() const;
};

template <> struct FieldType<SceneEvent> {
    static std::string Name() { return "SceneEvent"; }
    static void Read(SceneEvent& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(SceneEvent& t, const SceneEvent& s, CopyContext& c);
    static nlohmann::json Write(const SceneEvent& v);
};

} // namespace Engine
