/*
 * Runs events bound in data by looking up each component type and operation by name in the
 * registry, and reads, copies and writes those bindings. Read rejects an unknown type, operation
 * or argument at load, while Invoke passes silently over what it can't find. Targets are filled in
 * later than the rest of a call, when the load resolves its references.
 */
#include "engine/data/SceneEvent.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

void SceneEvent::Invoke() const {
    // Copy first: an operation may change this event (a level change destroys the button).
    const std::vector<SceneEventCall> bound = calls;
    for (const auto& call : bound) {
        SceneObject* target = call.target.Get();
        if (!target) continue;
        const TypeInfo* info = Registry::Find(call.component);
        const OperationInfo* op = info ? info->FindOperation(call.operation) : nullptr;
        if (!op) continue;
        // Only the first component that casts to the named type gets the call, and the loop ends
        // there, because the operation may have changed the component list.
        for (const auto& c : target->Components())
            if (void* typed = info->cast(*c)) {
                op->invoke(typed, call.argument);
                break;
            }
    }
    listeners.Invoke();
}

void FieldType<SceneEvent>::Read(SceneEvent& v, const nlohmann::json& j, ReadContext& c) {
    if (!j.is_array()) c.Fail("an array of {target, component, operation, argument}", j);
    v.calls.clear();
    // Sized once up front: ReadObject keeps the address of each call's target until references
    // resolve, so growing the vector afterwards would leave those addresses dangling.
    v.calls.resize(j.size());
    const std::string base = c.location;
    for (size_t i = 0; i < j.size(); ++i) {
        c.location = base + "/" + std::to_string(i);
        const auto& e = j[i];
        if (!e.is_object() || !e.contains("target") || !e.contains("component") || !e.contains("operation") ||
            !e["component"].is_string() || !e["operation"].is_string())
            c.Fail("{\"target\": {\"ref\": ...}, \"component\": \"Type\", \"operation\": \"Name\"}", e);
        SceneEventCall& call = v.calls[i];
        call.component = e["component"].get<std::string>();
        call.operation = e["operation"].get<std::string>();
        const TypeInfo* info = Registry::Find(call.component);
        if (!info) c.Fail("a registered component type, got \"" + call.component + "\"");
        const OperationInfo* op = info->FindOperation(call.operation);
        if (!op) c.Fail("an operation of " + call.component + ", got \"" + call.operation + "\"");
        if (e.contains("argument")) call.argument = e["argument"];
        // A missing argument is checked as JSON null, so an operation that needs one can fail here
        // and not at the first Invoke.
        if (!op->accepts(call.argument)) {
            c.location += "/argument";
            c.Fail("an argument that " + call.component + "." + call.operation + " takes", call.argument);
        }
        c.location += "/target";
        RefReader::ReadObject(call.target, e["target"], c);
    }
    c.location = base;
}

void FieldType<SceneEvent>::Copy(SceneEvent& t, const SceneEvent& s, CopyContext& c) {
    t.calls = s.calls;
    // Targets inside the copied tree are remapped to their copies; listeners added by code are not
    // carried over.
    for (auto& call : t.calls) call.target = c.Remap(call.target);
}

nlohmann::json FieldType<SceneEvent>::Write(const SceneEvent& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& call : v.calls)
        a.push_back({{"target", RefReader::WriteName(call.target.Get())},
                     {"component", call.component},
                     {"operation", call.operation},
                     {"argument", call.argument}});
    return a;
}

} // namespace Engine
