#pragma once
// Input of one frame as the game sees it: pointers (mouse with the left button, or touch) and key
// presses. Positions are drawable pixels, origin top-left, y down.

#include <glm/glm.hpp>

#include <string>

namespace App {

// FocusLost / FocusGained: the window lost the input focus or was minimised, and got it back.
enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, FocusLost, FocusGained };

struct InputEvent {
    static constexpr int MousePointer = -1;

    InputEventType type = InputEventType::PointerDown;
    int pointerId = MousePointer; // touch events carry the finger's index
    glm::vec2 position{0.f};
    std::string key;      // SDL key name for KeyDown: "F1", "A", "Escape", "Space"...
    bool overGui = false; // the immediate-mode GUI wanted this pointer or key
};

} // namespace App
