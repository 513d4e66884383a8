#pragma once
// The on-screen debug overlay: code registers rows of live values (a label and a getter); a black square
// in the top right corner of the screen opens and closes the list. Drawn with Dear ImGui in the engine's
// GUI pass; getters are called only while the overlay is open, once per row per pass.
//
// Rows are keyed by a number handed out in sequence (never reused, not even after Clear). They are drawn
// in the order added, except that a row added after a removal takes the place of the removed row.
// A getter that throws ends that pass's drawing of the rows (the error is logged); the rows stay.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "toolkit/core/LazyComponentSingleton.h"
#include "toolkit/gui/GUIDebugSettings.h"
#include "toolkit/gui/GUIRows.h"
#include "toolkit/gui/IGUI.h"

namespace Toolkit {

class GUIDebugger : public LazyComponentSingleton<GUIDebugger> {
public:
    // Side of the open/close square, screen pixels.
    static constexpr float Size = 63.f;
    // ImGui window names, for look-ups.
    static constexpr const char* ToggleWindowName = "##GUIDebuggerToggle";
    static constexpr const char* RowsWindowName = "##GUIDebuggerRows";

    void AddString(std::string label, StringGUI::GetUpdatedValue getValueAction, int& index);
    void AddBool(std::string label, BoolGUI::GetUpdatedValue getValueAction, int& index);
    void AddInt(std::string label, IntGUI::GetUpdatedValue getValueAction, int& index);
    void AddFloat(std::string label, FloatGUI::GetUpdatedValue getValueAction, int& index);
    void AddVector2(std::string label, Vector2GUI::GetUpdatedValue getValueAction, int& index);
    void AddVector3(std::string label, Vector3GUI::GetUpdatedValue getValueAction, int& index);
    template <class T>
    void AddCustom(std::string label, typename GenericGUI<T>::GetUpdatedValue getValueAction, int& index) {
        Store(std::make_shared<GenericGUI<T>>(std::move(label), std::move(getValueAction), _layoutOptions,
                                              ItemStyle()),
              index);
    }
    // Ignored when there is no row with that key.
    void Remove(int index);
    // Removes every row and closes the overlay; keys keep counting.
    void Clear();

    bool IsOpened() const { return _isOpened; }
    int RowCount() const;
    // The keys of the rows in drawing order.
    std::vector<int> Keys() const;
    const GUILayoutOptions& LayoutOptions() const { return _layoutOptions; }
    // The loaded settings, or null when the asset is missing (the defaults are used then).
    const GUIDebugSettings* Settings() const { return _guiDebugSettings.Get(); }

    // One GUI pass: the open/close square, then the rows when open. Needs a current ImGui frame.
    void OnGui();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Slot {
        int key = 0;
        std::shared_ptr<IGUI> row; // null: a free slot
    };
    GUIRowStyleSettings ItemStyle() const;
    void Store(std::shared_ptr<IGUI> row, int& index);

    Engine::Ref<GUIDebugSettings> _guiDebugSettings;
    GUILayoutOptions _layoutOptions;
    bool _isOpened = false;
    int _lastIndex = 0;
    // Slots in drawing order; removed slots are reused last-freed first.
    std::vector<Slot> _debugValues;
    std::vector<size_t> _freeSlots;
};

} // namespace Toolkit
