/*
 * Collects input events in a queue and turns them into per-frame state. BeginFrame takes the whole
 * queue at once and folds it, in order, into the touch list, the key list and the primary
 * pointer's flags. What is queued later waits for the next BeginFrame, so readers see one steady
 * state throughout a frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace Engine {

void Input::Queue(const InputEvent& e) { _queue.push_back(e); }

void Input::PointerDown(Vec2 p, int id) { Queue({InputEvent::Kind::Pointer, PointerPhase::Down, id, p, {}}); }
void Input::PointerMove(Vec2 p, int id) { Queue({InputEvent::Kind::Pointer, PointerPhase::Move, id, p, {}}); }
void Input::PointerUp(Vec2 p, int id) { Queue({InputEvent::Kind::Pointer, PointerPhase::Up, id, p, {}}); }
void Input::KeyDown(const std::string& key) { Queue({InputEvent::Kind::Key, PointerPhase::Down, 0, {}, key}); }

bool Input::GetKeyDown(const std::string& key) { return std::find(_keys.begin(), _keys.end(), key) != _keys.end(); }

void Input::Reset() {
    _queue.clear();
    _frame.clear();
    _pointers.clear();
    _keys.clear();
    _pointerPosition = Vec2(0.f);
    _pointerHeld = _pressed = _released = false;
}

void Input::BeginFrame() {
    // A lifted touch stays listed for the frame of its Up, so readers can see `ended`, and goes
    // here.
    std::erase_if(_pointers, [](const Touch& t) { return t.ended; });
    for (Touch& t : _pointers) {
        t.began = false;
        t.delta = Vec2(0.f);
    }
    _keys.clear();
    _pressed = _released = false;
    // The swap hands over the events and the clear drops last frame's, keeping both buffers'
    // capacity.
    _frame.swap(_queue);
    _queue.clear();
    for (const InputEvent& e : _frame) {
        if (e.kind == InputEvent::Kind::Key) {
            _keys.push_back(e.key);
            continue;
        }
        auto it = std::find_if(_pointers.begin(), _pointers.end(), [&](const Touch& t) { return t.id == e.pointerId; });
        if (e.phase == PointerPhase::Down) {
            if (it == _pointers.end()) {
                _pointers.push_back({e.pointerId, e.position, Vec2(0.f), PointerPhase::Down, true, false});
                it = _pointers.end() - 1;
            } else {
                *it = {e.pointerId, e.position, Vec2(0.f), PointerPhase::Down, true, false};
            }
        } else if (it != _pointers.end()) {
            // Moves in one frame add up: x going 10, 14, 11 gives a delta of 1.
            it->delta += e.position - it->position;
            it->position = e.position;
            it->phase = e.phase;
            if (e.phase == PointerPhase::Up) it->ended = true;
        } else if (e.phase == PointerPhase::Move && e.pointerId == 0) {
            _pointerPosition = e.position; // the mouse moves without a button held
        }
        // Only the front touch sets the flags; a Down and Up in one frame set both, yet the
        // pointer ends not held.
        if (it != _pointers.end() && (_pointers.empty() || it == _pointers.begin())) {
            _pointerPosition = e.position;
            if (e.phase == PointerPhase::Down) _pressed = true;
            if (e.phase == PointerPhase::Up) _released = true;
        }
    }
    _pointerHeld = !_pointers.empty() && !_pointers.front().ended;
}

} // namespace Engine
