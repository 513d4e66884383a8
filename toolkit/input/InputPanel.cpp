/*
 * Turns the engine's pointer callbacks into the panel's own events. Each handler first asks
 * Receives whether to react, then raises the converted values and ends with the full record.
 * Enable and Disable switch the image found in Awake, and Receives reads that same flag, so the
 * panel keeps no on/off state of its own.
 */
#include "toolkit/input/InputPanel.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "toolkit/input/InspectorAttributes.h"

namespace Toolkit {

void InputPanel::Awake() {
    _inputImage = GetComponent<Engine::Image>();
    if (!_inputImage)
        Engine::Log::Warning("InputPanel on '" + GetSceneObject().Name() +
                             "' has no Image on its object: it is hit only through child graphics, and "
                             "Enable() and Disable() do nothing.");
}

// Handlers dereference the record once this returns true, so the null check has to stay.
bool InputPanel::Receives(const Engine::PointerEventData* e) const {
    if (!e) return false;
    // Without an image there is nothing that Disable() could have switched off.
    const Engine::Image* image = _inputImage.Get();
    return !image || image->Enabled();
}

Engine::Vec2 InputPanel::ToReference(Engine::Vec2 pixels) {
    // Screen keeps its width at 1 or more, so the factor is always finite.
    const float k = ReferenceWidth / static_cast<float>(Engine::Screen::Width());
    // On a screen 768 pixels wide the factor is 2, so (100, 50) becomes (200, 100).
    return pixels * k;
}

void InputPanel::OnDrag(Engine::PointerEventData* e) {
    // Checked once per call: a listener that disables the panel during the first event does not
    // stop the two that follow.
    if (!Receives(e)) return;
    OnDragDelta.Invoke(ToReference(e->delta));
    OnDragPosition.Invoke(ToReference(e->position));
    OnDragFullInfo.Invoke(*e);
}

void InputPanel::OnPointerDown(Engine::PointerEventData* e) {
    if (!Receives(e)) return;
    OnPointDownPosition.Invoke(ToReference(e->position));
    OnPointerDownEvent.Invoke();
    OnPointerDownFullInfo.Invoke(*e);
}

void InputPanel::OnPointerUp(Engine::PointerEventData* e) {
    if (!Receives(e)) return;
    OnPointerUpPosition.Invoke(ToReference(e->position));
    OnPointerUpEvent.Invoke();
    OnPointerUpFullInfo.Invoke(*e);
}

void InputPanel::OnPointerExit(Engine::PointerEventData* e) {
    if (!Receives(e)) return;
    OnPointerExitPosition.Invoke(ToReference(e->position));
    OnPointerExitEvent.Invoke();
    OnPointerExitFullInfo.Invoke(*e);
}

void InputPanel::Enable() {
    // The reference is asked on every call because the image may have been destroyed since Awake.
    if (Engine::Image* image = _inputImage.Get()) image->SetEnabled(true);
}

void InputPanel::Disable() {
    if (Engine::Image* image = _inputImage.Get()) image->SetEnabled(false);
}

void InputPanel::Reflect(Engine::Fields<InputPanel>& f) {
    // Only the value-less events are data; the value-carrying ones are bound in code.
    WithAttributes(f.Field("OnPointerDownEvent", &InputPanel::OnPointerDownEvent),
                   CustomHeaderAttribute("Pointer Events", true));
    f.Field("OnPointerUpEvent", &InputPanel::OnPointerUpEvent);
    f.Field("OnPointerExitEvent", &InputPanel::OnPointerExitEvent);
    f.Operation("Enable", &InputPanel::Enable);
    f.Operation("Disable", &InputPanel::Disable);
}

} // namespace Toolkit
