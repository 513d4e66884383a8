#pragma once
// The live inspector's model: the selected object, edits of its placement and of its components' fields
// (through the field registry, so they apply at once), undo and redo, picking an object by a ray from the
// main camera against the objects' bounds, and writing edited values back into the files they came from.
// The ImGui window that shows it is InspectorWindow.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"

namespace Engine {
class Scene;
}

namespace App {

// One editable value: a field of a component, or a placement key ("position", "rotation", "scale", local
// as in the files) of an object.
struct FieldRef {
    Engine::Ref<Engine::Component> component; // null for a placement key
    Engine::Ref<Engine::SceneObject> object;  // the object of the placement key
    std::string field;
    bool operator==(const FieldRef& o) const {
        return component.Get() == o.component.Get() && object.Get() == o.object.Get() && field == o.field;
    }
    bool Alive() const { return component ? true : static_cast<bool>(object); }
};

class Inspector {
public:
    static constexpr const char* PlacementKeys[] = {"position", "rotation", "scale"};

    explicit Inspector(Engine::Scene& scene) : _scene(scene) {}

    void Select(Engine::SceneObject* object) { _selected = object; }
    Engine::SceneObject* Selected() const { return _selected.Get(); }
    // The nearest object whose bounds (its colliders, or the shape of its renderer) the ray from the main
    // camera through `screen` (pixels, origin bottom-left) hits; null when it hits none.
    Engine::SceneObject* PickAt(const Engine::Vec2& screen) const;

    // The value as the data files write it; null when the target is gone.
    static nlohmann::json Get(const FieldRef& ref);
    // Applies a value at once and records it for undo. `merge` folds it into the previous edit of the same
    // value (one drag of a slider is one step of undo). False with `error` set when the value is refused.
    bool Set(const FieldRef& ref, const nlohmann::json& value, std::string& error, bool merge = false);
    bool Undo();
    bool Redo();
    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }

    // Writes every edited value whose object is still there into the file and place it came from (a field
    // set nowhere goes into its component's entry), changing nothing else in the files. Returns false with
    // `message` naming the problem; otherwise `message` says what was written.
    bool SaveToFiles(std::string& message);
    size_t UnsavedEdits() const { return _edited.size(); }

private:
    struct Edit {
        FieldRef ref;
        nlohmann::json before, after;
    };
    static bool Apply(const FieldRef& ref, const nlohmann::json& value, std::string& error);
    // Takes the last edit of `from` that still has its object back (undo) or again, onto `to`.
    static bool Move(std::vector<Edit>& from, std::vector<Edit>& to, bool undo);

    Engine::Scene& _scene;
    Engine::Ref<Engine::SceneObject> _selected;
    std::vector<Edit> _undo, _redo;
    std::vector<FieldRef> _edited; // in the order first edited
};

} // namespace App
