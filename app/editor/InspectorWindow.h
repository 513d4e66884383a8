#pragma once
// The live inspector's Dear ImGui window (--editor): the scene's hierarchy with a search by name, and the
// selected object's placement and its components' fields as the field registry describes them. Ranges
// are sliders, read-only fields are greyed, headers stand above their fields with a space, and every field
// has a tooltip with its type and attributes. Right-click in the world selects what is under the pointer.
#include <string>

#include "app/editor/Inspector.h"

namespace App {

class InspectorWindow {
public:
    explicit InspectorWindow(Engine::Scene& scene) : _inspector(scene) {}

    // Inside the ImGui frame; the window's close box sets `open` to false.
    void Draw(bool& open);
    Inspector& Model() { return _inspector; }

private:
    void DrawHierarchy();
    void DrawObject(Engine::SceneObject& object, const std::string& path);
    void DrawSelected(Engine::SceneObject& object);
    void DrawValue(const FieldRef& ref, const struct FieldView& view);
    void PickUnderPointer();
    void Select(Engine::SceneObject* object);

    Inspector _inspector;
    char _search[64] = "";
    std::string _status;
    bool _selectedOnce = false;
    // The selection's path, to find it again after a reload rebuilt the level; and whether the hierarchy
    // should open down to it.
    std::string _selectedPath;
    bool _reveal = false;
};

} // namespace App
