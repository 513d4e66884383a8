/*
 * Draws the inspector with ImGui and passes what the user does on to the Inspector model. Each
 * Draw handles picking in the world first, then restores the selection, then shows the buttons,
 * the object tree and the selected object's values. Selections made by pointer, tree or default
 * meet in Select, which also remembers the object's path and asks the tree to reveal it. Values
 * are fetched as JSON on each draw, and their JSON type chooses the widget; a change goes back
 * through Inspector::Set, which brings undo and refusal messages with it.
 */
#include "app/editor/InspectorWindow.h"

#include <algorithm>
#include <cctype>

#include <imgui.h>

#include "engine/data/FieldRegistry.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace App {

// How one value is shown.
struct FieldView {
    // The label is also pushed as the ImGui ID of the value's widget, so labels within one
    // component have to differ.
    std::string label;
    Engine::FieldAttributes attributes;
    std::string typeName;
};

namespace {

using nlohmann::json;

// Compares lowercase copies. The unsigned char parameter matters because tolower is undefined for
// negative values, which a plain char can hold for non-ASCII text.
bool Contains(const std::string& text, const char* part) {
    std::string a = text, b = part;
    auto lower = [](std::string& s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    };
    lower(a);
    lower(b);
    return a.find(b) != std::string::npos;
}

// Two to four numbers are what the drag widget in DrawValue can show; its array has four places.
// Longer or mixed lists fall through to plain text there.
bool AllNumbers(const json& j) {
    return j.is_array() && j.size() >= 2 && j.size() <= 4 &&
           std::all_of(j.begin(), j.end(), [](const json& v) { return v.is_number(); });
}

std::string Tooltip(const FieldView& view) {
    std::string tip = view.typeName;
    const auto& a = view.attributes;
    // to_string writes six decimals and the cut keeps six characters: 10 shows as "10.000". A
    // range is shown only when both ends are set.
    if (a.rangeMin && a.rangeMax)
        tip += ", from " + std::to_string(*a.rangeMin).substr(0, 6) + " to " +
               std::to_string(*a.rangeMax).substr(0, 6);
    if (!a.group.empty()) tip += ", group " + a.group;
    if (a.readOnly) tip += ", read-only";
    if (a.tag) tip += ", a tag name";
    return tip;
}

} // namespace

void InspectorWindow::Draw(bool& open) {
    Engine::Scene* scene = Engine::Scene::Active();
    if (!scene) return;
    // Comes before the window code so that a click in the world works while the window is
    // collapsed.
    PickUnderPointer();
    if (!_selectedOnce) {
        // Start with the character, the object a level builder tunes first.
        if (Engine::SceneObject* player = scene->FindWithTag("Player")) Select(player);
    } else if (!_inspector.Selected() && !_selectedPath.empty()) {
        // A level rebuild destroys the selected object and empties the reference; looking it up by
        // path selects its successor.
        if (Engine::SceneObject* again = scene->Find(_selectedPath)) Select(again);
    }
    const ImGuiViewport* view = ImGui::GetMainViewport();
    const float width = std::min(420.f, view->Size.x - 16.f);
    ImGui::SetNextWindowPos(ImVec2(view->Pos.x + view->Size.x - width - 8.f, view->Pos.y + 96.f),
                            ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, std::min(640.f, view->Size.y * 0.7f)), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.92f);
    if (!ImGui::Begin("Inspector", &open)) {
        // ImGui needs End even when Begin returns false for a collapsed window.
        ImGui::End();
        return;
    }
    // The disabled state is read before the button and ended unconditionally after it, so the pair
    // stays matched even when the click uses up the last step.
    ImGui::BeginDisabled(!_inspector.CanUndo());
    if (ImGui::Button("Undo")) _inspector.Undo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(!_inspector.CanRedo());
    if (ImGui::Button("Redo")) _inspector.Redo();
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(_inspector.UnsavedEdits() == 0);
    if (ImGui::Button("Save to file")) _inspector.SaveToFiles(_status);
    ImGui::EndDisabled();
    // While a text box has the keyboard, these keys belong to its own text editing.
    if (!ImGui::GetIO().WantTextInput) {
        const bool ctrl = ImGui::GetIO().KeyCtrl;
        if (ctrl && ImGui::IsKeyPressed(ImGuiKey_Z)) _inspector.Undo();
        if (ctrl && ImGui::IsKeyPressed(ImGuiKey_Y)) _inspector.Redo();
    }
    if (!_status.empty()) ImGui::TextWrapped("%s", _status.c_str());
    ImGui::TextDisabled("Right-click an object in the world to select it.");

    // The tree takes 35 percent of the height still free, 140 of 400 pixels, and the values get
    // the rest. As with the window, EndChild is called whatever BeginChild returned.
    if (ImGui::BeginChild("hierarchy", ImVec2(0, ImGui::GetContentRegionAvail().y * 0.35f), true))
        DrawHierarchy();
    ImGui::EndChild();
    // Asked for after the tree is drawn, so a click there shows the new object in this same frame.
    if (Engine::SceneObject* selected = _inspector.Selected()) {
        if (ImGui::BeginChild("selected", ImVec2(0, 0), true)) DrawSelected(*selected);
        ImGui::EndChild();
    }
    ImGui::End();
}

void InspectorWindow::PickUnderPointer() {
    const ImGuiIO& io = ImGui::GetIO();
    // A click over an ImGui window belongs to that window and must not pick what lies behind it.
    if (io.WantCaptureMouse || !ImGui::IsMouseClicked(ImGuiMouseButton_Right)) return;
    // ImGui counts y down from the top; the engine's screen points up from the bottom.
    const Engine::Vec2 screen(io.MousePos.x, static_cast<float>(Engine::Screen::Height()) - io.MousePos.y);
    if (Engine::SceneObject* hit = _inspector.PickAt(screen)) Select(hit);
}

void InspectorWindow::Select(Engine::SceneObject* object) {
    _inspector.Select(object);
    _selectedOnce = true;
    _reveal = true;
    // Walks up to the root, putting each parent's name in front: a "Seat" in "Row" in "Hall" gives
    // "Hall/Row/Seat". A null object leaves the path empty.
    _selectedPath.clear();
    for (const Engine::SceneObject* o = object; o; o = o->Parent())
        _selectedPath = o->Name() + (_selectedPath.empty() ? "" : "/" + _selectedPath);
}

void InspectorWindow::DrawHierarchy() {
    ImGui::SetNextItemWidth(-1);
    ImGui::InputTextWithHint("##search", "search by name", _search, sizeof _search);
    const Engine::Scene* scene = Engine::Scene::Active();
    // Remembers whether a reveal was pending before drawing. A click during this draw sets _reveal
    // again, and clearing it unconditionally would lose that request before the next frame.
    const bool reveal = _reveal;
    for (const auto& root : scene->Roots())
        if (!(root->Flags() & Engine::HideInHierarchy)) DrawObject(*root, root->Name());
    if (reveal) _reveal = false;
}

// Draws one object and then its children. `path` grows on the way down and is what search results
// show.
void InspectorWindow::DrawObject(Engine::SceneObject& object, const std::string& path) {
    const bool selected = _inspector.Selected() == &object;
    // The address serves as the ID, so siblings with the same name remain separate items.
    ImGui::PushID(&object);
    if (_search[0]) {
        // While searching, matches are listed flat with their paths.
        if (Contains(object.Name(), _search) && ImGui::Selectable(path.c_str(), selected)) Select(&object);
        // Children are visited even when the parent does not match, so deep matches are found.
        for (const auto& child : object.Children())
            DrawObject(*child, path + "/" + child->Name());
        ImGui::PopID();
        return;
    }
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (selected) flags |= ImGuiTreeNodeFlags_Selected;
    if (object.Children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
    if (_reveal) {
        const Engine::SceneObject* s = _inspector.Selected();
        // Climbs from the selection until it meets this object or runs out. Only true ancestors
        // are forced open; the selected node keeps its own state. The request must come before
        // TreeNodeEx, as it applies to the next item.
        while (s && s != &object)
            s = s->Parent();
        if (s && s != _inspector.Selected()) ImGui::SetNextItemOpen(true);
    }
    if (!object.ActiveInHierarchy())
        ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
    const bool open = ImGui::TreeNodeEx(object.Name().c_str(), flags);
    if (!object.ActiveInHierarchy()) ImGui::PopStyleColor();
    // This and the click test below refer to the item drawn last, so they have to stay directly
    // after the tree node.
    if (selected && _reveal) ImGui::SetScrollHereY();
    // A click on the arrow only opens or closes the node and does not select it.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) Select(&object);
    if (open) {
        for (const auto& child : object.Children())
            DrawObject(*child, path + "/" + child->Name());
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void InspectorWindow::DrawSelected(Engine::SceneObject& object) {
    ImGui::Text("%s", object.Name().c_str());
    ImGui::SameLine();
    ImGui::TextDisabled("tag %s", object.Tag().c_str());
    if (ImGui::CollapsingHeader("Transform", ImGuiTreeNodeFlags_DefaultOpen)) {
        for (const char* key : Inspector::PlacementKeys) {
            // With no component set, Inspector treats the key as a placement key of the object.
            FieldRef ref{nullptr, &object, key};
            DrawValue(ref, FieldView{key, {}, key == std::string("rotation") ? "Euler angles" : "Vector3"});
        }
    }
    for (const auto& component : object.Components()) {
        const Engine::TypeInfo* info = Engine::Registry::Of(*component);
        // Types outside the registry have no field list to show, and components about to be
        // destroyed are passed over.
        if (!info || component->DestroyRequested()) continue;
        // Keeps two components of the same type on one object apart.
        ImGui::PushID(component.get());
        if (ImGui::CollapsingHeader(info->name.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
            for (const Engine::FieldInfo& f : info->fields) {
                if (!f.attributes.header.empty()) {
                    ImGui::Dummy(ImVec2(0.f, 8.f)); // the space above a header
                    ImGui::TextColored(ImGui::GetStyleColorVec4(ImGuiCol_HeaderActive), "%s",
                                       f.attributes.header.c_str());
                    ImGui::Separator();
                }
                DrawValue(FieldRef{component.get(), &object, f.name},
                          FieldView{f.name, f.attributes, f.typeName});
            }
            if (info->fields.empty()) ImGui::TextDisabled("no editor-set fields");
        }
        ImGui::PopID();
    }
}

// Shows one value and applies a change at once. The local copy is filled anew on each call, so a
// refused edit falls back to the real value on the next draw.
void InspectorWindow::DrawValue(const FieldRef& ref, const FieldView& view) {
    json value = Inspector::Get(ref);
    const auto& a = view.attributes;
    ImGui::PushID(view.label.c_str());
    ImGui::BeginDisabled(a.readOnly);
    bool changed = false;
    const char* label = view.label.c_str();
    if (value.is_boolean()) {
        bool v = value.get<bool>();
        changed = ImGui::Checkbox(label, &v);
        value = v;
    } else if (value.is_number_integer()) {
        int v = value.get<int>();
        // A slider needs both ends of a range; without them the value is dragged freely.
        changed = a.rangeMin && a.rangeMax ? ImGui::SliderInt(label, &v, static_cast<int>(*a.rangeMin),
                                                              static_cast<int>(*a.rangeMax))
                                           : ImGui::DragInt(label, &v);
        value = v;
    } else if (value.is_number()) {
        float v = value.get<float>();
        changed = a.rangeMin && a.rangeMax ? ImGui::SliderFloat(label, &v, *a.rangeMin, *a.rangeMax)
                                           : ImGui::DragFloat(label, &v, 0.01f);
        value = v;
    } else if (AllNumbers(value)) {
        float v[4] = {};
        for (size_t i = 0; i < value.size(); ++i)
            v[i] = value[i].get<float>();
        const int n = static_cast<int>(value.size());
        changed = ImGui::DragScalarN(label, ImGuiDataType_Float, v, n, 0.01f);
        for (int i = 0; i < n; ++i)
            value[static_cast<size_t>(i)] = v[i];
    } else if (value.is_string()) {
        char buffer[256];
        const std::string text = value.get<std::string>();
        std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
        // A single line reports a change only on Enter, so half-typed text is not applied; the
        // multi-line box reports each change.
        changed = a.multiline
                      ? ImGui::InputTextMultiline(label, buffer, sizeof buffer, ImVec2(0, 60))
                      : ImGui::InputText(label, buffer, sizeof buffer, ImGuiInputTextFlags_EnterReturnsTrue);
        value = std::string(buffer);
    } else {
        // References and lists: shown, edited in the files.
        std::string text = value.dump();
        // Long text is cut to 45 characters plus three dots, 48 in all.
        if (text.size() > 48) text = text.substr(0, 45) + "...";
        ImGui::TextDisabled("%s: %s", label, text.c_str());
    }
    // The flag lets read-only fields, which are drawn disabled, show their tooltip too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", Tooltip(view).c_str());
    ImGui::EndDisabled();
    if (changed) {
        std::string error;
        // While the mouse drags one widget, its changes are one step of undo.
        const bool merge = !ImGui::IsItemActivated() && ImGui::IsItemActive();
        // A refusal lands in the status line near the top of the window.
        if (!_inspector.Set(ref, value, error, merge)) _status = error;
    }
    ImGui::PopID();
}

} // namespace App
