#pragma once
// The tester menu's way to the live inspector: its button toggles whether the inspector window is shown
// (the executable draws it; --editor opens it at start, the window's close box closes it).
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

class InspectorSwitch : public Engine::Component {
public:
    static bool IsOpen() { return _open; }
    void ToggleInspector() { _open = !_open; }
    static void Open() { _open = true; }
    static void Close() { _open = false; }

    static void Reflect(Engine::Fields<InspectorSwitch>& f) {
        f.Operation("ToggleInspector", &InspectorSwitch::ToggleInspector);
    }

private:
    static inline bool _open = false;
};
