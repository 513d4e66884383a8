/*
 * Keeps the list of debug rows and draws it in the engine's GUI pass. Awake loads the settings,
 * whose cell size and style are copied into a row when it is added, so a row added before Awake
 * gets the defaults and keeps them. Store gives each row a new key and a slot; Remove empties that
 * slot and leaves it for a later Store. OnEnable and OnDisable attach and detach OnGui, which
 * handles the toggle square first and then draws the rows when the list is open.
 */
#include "toolkit/gui/GUIDebugger.h"

#include <exception>

#include <imgui.h>

#include "engine/core/Log.h"
#include "engine/data/LoadError.h"
#include "engine/gui/GuiPass.h"

namespace Toolkit {

void GUIDebugger::Awake() {
    try {
        _guiDebugSettings = Engine::Resources::Load<GUIDebugSettings>(GUIDebugSettings::ResourceName);
    } catch (const Engine::LoadError& e) {
        // A broken settings folder must not take the debug overlay (or the game) down with it.
        Engine::Log::Error(e.what());
    }
    // When the load threw, the reference was not assigned, so a failed load logs both the error
    // above and this warning, and _layoutOptions keeps its defaults.
    if (!_guiDebugSettings)
        Engine::Log::Warning(
            "GUIDebugger: there is no settings asset named \"GUIDebugSettings\"; using the default "
            "row size and style");
    else
        _layoutOptions = {_guiDebugSettings->guiItemHeight, _guiDebugSettings->guiItemWidth};
}

void GUIDebugger::OnEnable() {
    // The id is built from this object and the method, so OnDisable can build an equal one to find
    // the callback again. The lambda captures this and must be removed before the object goes
    // away.
    Engine::GuiPass::Add(Engine::CallbackId::Of(this, &GUIDebugger::OnGui), [this] { OnGui(); });
}

void GUIDebugger::OnDisable() {
    Engine::GuiPass::Remove(Engine::CallbackId::Of(this, &GUIDebugger::OnGui));
}

GUIRowStyleSettings GUIDebugger::ItemStyle() const {
    return _guiDebugSettings ? _guiDebugSettings->itemStyle : GUIRowStyleSettings{};
}

// Keys and slot positions are separate numbers. After adding keys 0, 1 and 2 and removing 1, the
// next row gets key 3 but sits in slot 1, so the drawing order becomes 0, 3, 2.
void GUIDebugger::Store(std::shared_ptr<IGUI> row, int& index) {
    index = _lastIndex++;
    if (!_freeSlots.empty()) {
        const size_t slot = _freeSlots.back();
        _freeSlots.pop_back();
        _debugValues[slot] = {index, std::move(row)};
    } else {
        _debugValues.push_back({index, std::move(row)});
    }
}

void GUIDebugger::AddString(std::string label, StringGUI::GetUpdatedValue getValueAction, int& index) {
    Store(
        std::make_shared<StringGUI>(std::move(label), std::move(getValueAction), _layoutOptions, ItemStyle()),
        index);
}
void GUIDebugger::AddBool(std::string label, BoolGUI::GetUpdatedValue getValueAction, int& index) {
    Store(std::make_shared<BoolGUI>(std::move(label), std::move(getValueAction), _layoutOptions, ItemStyle()),
          index);
}
void GUIDebugger::AddInt(std::string label, IntGUI::GetUpdatedValue getValueAction, int& index) {
    Store(std::make_shared<IntGUI>(std::move(label), std::move(getValueAction), _layoutOptions, ItemStyle()),
          index);
}
void GUIDebugger::AddFloat(std::string label, FloatGUI::GetUpdatedValue getValueAction, int& index) {
    Store(
        std::make_shared<FloatGUI>(std::move(label), std::move(getValueAction), _layoutOptions, ItemStyle()),
        index);
}
void GUIDebugger::AddVector2(std::string label, Vector2GUI::GetUpdatedValue getValueAction, int& index) {
    Store(std::make_shared<Vector2GUI>(std::move(label), std::move(getValueAction), _layoutOptions,
                                       ItemStyle()),
          index);
}
void GUIDebugger::AddVector3(std::string label, Vector3GUI::GetUpdatedValue getValueAction, int& index) {
    Store(std::make_shared<Vector3GUI>(std::move(label), std::move(getValueAction), _layoutOptions,
                                       ItemStyle()),
          index);
}

void GUIDebugger::Remove(int index) {
    for (size_t i = 0; i < _debugValues.size(); ++i) {
        // A free slot still holds its old key, so the row check is needed: without it, removing
        // the same key twice would list the slot as free twice, and the second of two later rows
        // would overwrite the first.
        if (_debugValues[i].row && _debugValues[i].key == index) {
            // The slot is emptied but not erased, which keeps the positions in _freeSlots valid
            // and the other rows in place.
            _debugValues[i].row.reset();
            _freeSlots.push_back(i);
            return;
        }
    }
}

void GUIDebugger::Clear() {
    _debugValues.clear();
    // Must be cleared together with the slots, or Store would write to a position outside the now
    // empty vector.
    _freeSlots.clear();
    _isOpened = false;
}

int GUIDebugger::RowCount() const {
    int n = 0;
    for (const Slot& s : _debugValues)
        n += s.row != nullptr;
    return n;
}

// Follows slot order, so the keys need not ascend once a freed slot has been reused.
std::vector<int> GUIDebugger::Keys() const {
    std::vector<int> keys;
    for (const Slot& s : _debugValues)
        if (s.row) keys.push_back(s.key);
    return keys;
}

void GUIDebugger::OnGui() {
    constexpr ImGuiWindowFlags fixed = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                       ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    const ImGuiIO& io = ImGui::GetIO();
    // On a display 1920 wide the square starts at x = 1920 - 63 = 1857.
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - Size, 0.f));
    ImGui::SetNextWindowSize(ImVec2(Size, Size));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.f, 0.f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.f);
    ImGui::Begin(ToggleWindowName, nullptr, fixed);
    const bool clicked = ImGui::InvisibleButton("toggle", ImVec2(Size, Size));
    ImGui::GetWindowDrawList()->AddRectFilled(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(),
                                              IM_COL32(0, 0, 0, 255));
    ImGui::End();
    ImGui::PopStyleVar(2);
    // Toggled before the check below, so the click that opens the list already shows the rows in
    // the same pass.
    if (clicked) _isOpened = !_isOpened;
    if (!_isOpened) return;

    // The rows never take the pointer, so they can't cover the square on a narrow screen.
    ImGui::SetNextWindowPos(ImVec2(0.f, 0.f));
    ImGui::Begin(RowsWindowName, nullptr,
                 fixed | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs);
    // The try block lies between Begin and End, so End is still reached when a getter throws;
    // ImGui needs the two calls paired.
    try {
        // By index and with the row held: a getter may add or remove rows while the list is drawn.
        for (size_t i = 0; i < _debugValues.size(); ++i) {
            std::shared_ptr<IGUI> row = _debugValues[i].row;
            if (row) row->Draw();
        }
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("GUIDebugger: a row's value failed: ") + e.what());
    } catch (...) {
        Engine::Log::Error("GUIDebugger: a row's value failed");
    }
    ImGui::End();
}

} // namespace Toolkit
