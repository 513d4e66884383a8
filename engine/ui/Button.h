#pragma once
// A clickable UI element: a click (press and release over it) invokes onClick while it is interactable.
// onClick is a data-bound event, so a scene file can have a button call an operation of a component,
// e.g. { "target": {"ref": "/Managers"}, "component": "LevelManager", "operation": "NextLevel" }.
// It needs a raycast-target graphic on its object or a child to be hit.
#include "engine/data/FieldRegistry.h"
#include "engine/data/SceneEvent.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    bool interactable = true;
    SceneEvent onClick;

    // Held down by a pointer right now (for a pressed tint).
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData* e) override;
    void OnPointerUp(PointerEventData* e) override;
    void OnPointerClick(PointerEventData* e) override;
    void OnDisable() override { _pressed = false; }

    static void Reflect(Fields<Button>& f) {
        f.Field("interactable", &Button::interactable);
        f.Field("onClick", &Button::onClick);
    }

private:
    bool _pressed = false;
};

} // namespace Engine
