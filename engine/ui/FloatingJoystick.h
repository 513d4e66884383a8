#pragma once
// An on-screen stick that appears where the player presses. The component sits on the joystick's area
// (a UI element with a raycast-target graphic, usually transparent); `background` is a child element that
// shows the stick's ring and `handle` a child of the background that shows the knob.
//   press inside the area  the background moves to the press point and shows; the axes read 0
//   drag                   the axes follow the pointer's offset from that point divided by handleRange
//                          (reference units), clamped to the unit circle; offsets below deadZone read 0
//   release                the axes go back to 0, the handle to the centre and the background hides
// With keepOnScreen, a press near the screen's edge draws the ring (and the knob at full deflection)
// moved inwards, wholly on the screen; the axes still count from the press point.
// One pointer drives it at a time (the mouse or one finger); other pointers are ignored until it is let go.
// OnPointerUp(nullptr) releases it whoever holds it, as does hiding its object.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Engine {


class FloatingJoystick : public Component,
                         public IPointerDownHandler,
                         public IDragHandler,
                         public IPointerUpHandler {
public:
    Ref<RectTransform> background;
    Ref<RectTransform> handle;
    float handleRange = 100.f; // reference units between the centre and full deflection
    float deadZone = 0.f;      // 0..1
    bool keepOnScreen = false;

    float Horizontal() const { return _input.x; }
    float Vertical() const { return _input.y; }
    Vec2 Direction() const { return _input; }
    bool IsHeld() const { return _pointerId >= 0; }

    void Start() override;
    void OnDisable() override { Release(); }
    void OnPointerDown(PointerEventData* e) override;
    void OnDrag(PointerEventData* e) override;
    void OnPointerUp(PointerEventData* e) override;

    static void Reflect(Fields<FloatingJoystick>& f) {
        f.Field("background", &FloatingJoystick::background);
        f.Field("handle", &FloatingJoystick::handle);
        f.Field("handleRange", &FloatingJoystick::handleRange);
        f.Field("deadZone", &FloatingJoystick::deadZone).Range(0, 1);
        f.Field("keepOnScreen", &FloatingJoystick::keepOnScreen);
    }

private:
    void Release();
    float PixelsPerUnit() const;
    // Where the ring is drawn for a press at `press` (screen pixels).
    Vec2 DrawnCenter(Vec2 press) const;

    Vec2 _input{0.f};
    Vec2 _center{0.f};
    int _pointerId = -1;
};

} // namespace Engine
