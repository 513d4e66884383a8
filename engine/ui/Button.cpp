/*
 * Tracks whether a pointer holds the button down and turns a click into a sound event followed by
 * onClick.
 */
#include "engine/ui/Button.h"

#include "engine/audio/Sound.h"

namespace Engine {

void Button::OnPointerDown(PointerEventData*) {
    _pressed = interactable;
}

void Button::OnPointerUp(PointerEventData*) {
    _pressed = false;
}

void Button::OnPointerClick(PointerEventData*) {
    // Checked again at the click, since interactable may have changed after the press.
    if (!interactable) return;
    Sound::Raise("ButtonPressed");
    onClick.Invoke();
}

} // namespace Engine
