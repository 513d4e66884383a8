#pragma once
// What the window reports in a frame: pointers (mouse with the left button, or touch), key presses and
// focus changes. Positions are drawable pixels, origin top-left, y down; the mouse is pointer -1 and
// fingers count from 0. SceneHost::Input turns them into the engine's Engine::InputEvent (y up, the mouse
// 0 and fingers from 1).

#include <glm/glm.hpp>

#include <string>

namespace App {

// FocusLost / FocusGained: the window lost the input focus or was minimised, and got it back.
enum class WindowEventType { PointerDown, PointerMove, PointerUp, KeyDown, FocusLost, FocusGained };

struct WindowEvent {
    static constexpr int MousePointer = -1;

    WindowEventType type = WindowEventType::PointerDown;
    int pointerId = MousePointer; // touch events carry the finger's index
    glm::vec2 position{0.f};
    std::string key;      // SDL key name for KeyDown: "F1", "A", "Escape", "Space"...
    bool overGui = false; // the immediate-mode GUI wanted this pointer or key
};

} // namespace App
