#pragma once
// Pointer events of the UI. The EventSystem sends them to components that implement these interfaces,
// on the object under the pointer or the nearest ancestor that has a handler:
//   OnPointerEnter / OnPointerExit   the pointer came over / left the object (or one of its children)
//   OnPointerDown                    a press began over it
//   OnDrag                           the pointer moved while pressed (to the object that took the drag)
//   OnPointerUp                      the press ended (to the object that took the press, wherever the
//                                    pointer is now)
//   OnPointerClick                   the press ended over the same object it began on
// Only active and enabled components receive events. The record may be null when code calls a handler
// itself (a joystick released because its object was hidden); handlers must allow for that.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class SceneObject;

struct PointerEventData {
    Vec2 position{0.f};            // pixels, origin bottom-left
    Vec2 delta{0.f};               // movement since the previous event of this pointer
    Vec2 pressPosition{0.f};       // where the current press began
    int button = 0;                // 0: the left mouse button or a finger
    int pointerId = 0;             // 0 the mouse, touches from 1
    Ref<SceneObject> pointerPress; // the object that took the current press
    Ref<SceneObject> pointerEnter; // the topmost object under the pointer
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData* e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData* e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData* e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData* e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData* e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData* e) = 0;
};

} // namespace Engine
