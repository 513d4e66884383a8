#include "engine/ui/Button.h"

namespace Engine {

void Button::OnPointerDown(PointerEventData*) {
    _pressed = interactable;
}

void Button::OnPointerUp(PointerEventData*) {
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData*) {
    if (interactable) onClick.Invoke();
}

} // namespace Engine
