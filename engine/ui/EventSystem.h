#pragma once
// Routes the frame's pointer events (Input::FrameEvents) to the UI, at the input phase of each frame.
// A press goes to the topmost raycast-target graphic under the pointer (highest canvas sortOrder, then
// the latest in hierarchy order) and from there to the nearest object, itself or an ancestor, with a
// handler (PointerEvents.h). The pressed object keeps the pointer: drags and the release go to it
// wherever the pointer moves; a click follows only when the release is over the same object. Each
// pointer id (the mouse, every finger) is tracked on its own. Pointer events that hit no raycast target
// reach no UI element and are left to the game, which still sees them through Input.
#include <utility>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Graphic;

struct RaycastResult {
    Ref<Graphic> graphic;
    Ref<SceneObject> object;
    int sortOrder = 0; // of the graphic's root canvas
};

class EventSystem final : public SceneSystem {
public:
    explicit EventSystem(Scene& scene) : _scene(scene) {}

    // The event system of the active scene (made on first use), or null without a scene.
    static EventSystem* Current();

    void InputPhase() override;

    // Lays the canvases out, then fills `results` (cleared first) with every active raycast-target graphic
    // whose rectangle contains `screenPosition`, topmost first.
    void RaycastAll(const Vec2& screenPosition, std::vector<RaycastResult>& results);
    // Whether a raycast target lies under the primary pointer, or under a point.
    bool IsPointerOverUI();
    bool IsPointerOverUI(const Vec2& screenPosition);
    // Whether the pointer with this id is held down on a UI element (its press hit a raycast target).
    bool IsPointerPressingUI(int pointerId) const;

private:
    struct PointerState {
        PointerEventData data;
        Ref<SceneObject> press, click, drag, hover;
        bool pressed = false;
        bool pressedOnUI = false;
    };
    PointerState& StateOf(int pointerId);
    void Process(const InputEvent& e);
    void EndPress(PointerState& s, SceneObject* over, bool allowClick);
    void UpdateHover(PointerState& s, SceneObject* over);

    Scene& _scene;
    std::vector<PointerState> _pointers;
    std::vector<RaycastResult> _hits;
    std::vector<InputEvent> _frame; // this frame's events, as they stood when the phase began
    std::vector<std::pair<Ref<Component>, void*>> _targets; // handlers being called (see Execute)
};

} // namespace Engine
