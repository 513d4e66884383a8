/*
 * Turns one pointer's press, drag and release into a vector of length at most 1, and places the
 * ring and knob to match. A press stores the pointer id and the centre that later drags are
 * measured from; Release clears the id, which frees the stick for another pointer.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void FloatingJoystick::Start() {
    // A press may already have arrived in the input phase of this first frame.
    if (!IsHeld()) Release();
}

void FloatingJoystick::OnPointerDown(PointerEventData* e) {
    if (!e || (IsHeld() && e->pointerId != _pointerId)) return;
    _pointerId = e->pointerId;
    _center = e->position;
    _input = Vec2(0.f);
    if (RectTransform* bg = background.Get()) {
        bg->SetScreenPivot(DrawnCenter(e->position));
        bg->GetSceneObject().SetActive(true);
    }
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vec2(0.f));
}

void FloatingJoystick::OnDrag(PointerEventData* e) {
    if (!e || !IsHeld() || e->pointerId != _pointerId) return;
    // Pointer positions are pixels, so the range is converted too: handleRange 100 at 2 pixels per
    // unit gives 200, and a 300 pixel offset gives 1.5, cut to 1.
    const float range = handleRange * PixelsPerUnit();
    Vec2 input = range > 0.f ? (e->position - _center) / range : Vec2(0.f);
    const float length = glm::length(input);
    if (length > 1.f) input /= length;
    if (length < deadZone) input = Vec2(0.f);
    _input = input;
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(_input * handleRange);
}

void FloatingJoystick::OnPointerUp(PointerEventData* e) {
    // A null record skips this check and releases whichever pointer holds the stick.
    if (e && IsHeld() && e->pointerId != _pointerId) return;
    Release();
}

void FloatingJoystick::Release() {
    _pointerId = -1;
    _input = Vec2(0.f);
    if (RectTransform* h = handle.Get()) h->SetAnchoredPosition(Vec2(0.f));
    if (RectTransform* bg = background.Get(); bg && !bg->GetSceneObject().DestroyRequested())
        bg->GetSceneObject().SetActive(false);
}

Vec2 FloatingJoystick::DrawnCenter(Vec2 press) const {
    if (!keepOnScreen) return press;
    const float unit = PixelsPerUnit();
    Vec2 half(0.f);
    if (const RectTransform* bg = background.Get()) half = bg->SizeDelta() * 0.5f * unit;
    // The knob at full deflection may reach past the ring: range 100 plus half of an 80 unit
    // handle needs 140 units.
    if (const RectTransform* h = handle.Get())
        half = glm::max(half, Vec2(handleRange * unit) + h->SizeDelta() * 0.5f * unit);
    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    // Capping at half the screen keeps lo <= hi, as clamp requires; a ring too big for the screen
    // is centred.
    const Vec2 lo = glm::min(half, screen * 0.5f), hi = glm::max(screen - half, screen * 0.5f);
    return glm::clamp(press, lo, hi);
}

float FloatingJoystick::PixelsPerUnit() const {
    // The handle moves in the background's units; without one, in the area's.
    if (const RectTransform* bg = background.Get(); bg && bg->IsLaidOut()) return bg->UnitScale().x;
    if (const RectTransform* own = GetComponent<RectTransform>(); own && own->IsLaidOut())
        return own->UnitScale().x;
    return 1.f;
}

} // namespace Engine
