#pragma once
// Pointer, touch and key state of the current frame. The window (or a test, or the autopilot) queues
// events; the scene applies them at the start of each frame, so synthetic input takes the same path as a
// person's. Pointer positions are pixels with the origin at the bottom-left corner.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

enum class PointerPhase { Down, Move, Up };

// One queued pointer or key event, in the engine's pixels (origin bottom-left). The app maps the
// window's events (App::WindowEvent) into these.
struct InputEvent {
    enum class Kind { Pointer, Key } kind = Kind::Pointer;
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0; // 0 the mouse (left button), touches from 1
    Vec2 position{0.f};
    std::string key; // "F1", "Escape", "A" ...
};

struct Touch {
    int id = 0;
    Vec2 position{0.f};
    Vec2 delta{0.f};
    PointerPhase phase = PointerPhase::Down;
    bool began = false;
    bool ended = false;
};

class Input {
public:
    static void Queue(const InputEvent& e);
    static void PointerDown(Vec2 position, int pointerId = 0);
    static void PointerMove(Vec2 position, int pointerId = 0);
    static void PointerUp(Vec2 position, int pointerId = 0);
    static void KeyDown(const std::string& key);

    // The primary pointer: the first finger down, or the mouse.
    static Vec2 PointerPosition() { return _pointerPosition; }
    static bool PointerHeld() { return _pointerHeld; }
    static bool PointerPressedThisFrame() { return _pressed; }
    static bool PointerReleasedThisFrame() { return _released; }
    static const std::vector<Touch>& Pointers() { return _pointers; }
    static bool GetKeyDown(const std::string& key);

    // Events applied this frame, in order (the UI routes pointer events from them).
    static const std::vector<InputEvent>& FrameEvents() { return _frame; }

    // Called by the scene at the start of each frame.
    static void BeginFrame();
    static void Reset();

private:
    static inline std::vector<InputEvent> _queue, _frame;
    static inline std::vector<Touch> _pointers;
    static inline std::vector<std::string> _keys;
    static inline Vec2 _pointerPosition{0.f};
    static inline bool _pointerHeld = false, _pressed = false, _released = false;
};

} // namespace Engine
