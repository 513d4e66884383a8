/*
 * A click flips the state through SetIsOn, which ignores an unchanged state and updates isOn and
 * the graphic before calling the listeners.
 */
#include "engine/ui/Toggle.h"

#include "engine/audio/Sound.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    if (Graphic* g = graphic.Get()) g->SetEnabled(on);
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData*) {
    if (!interactable) return;
    Sound::Raise("ButtonPressed");
    SetIsOn(!isOn);
}

} // namespace Engine
