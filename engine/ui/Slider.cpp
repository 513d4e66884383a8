/*
 * Maps a pointer position to a fraction of the slider's length, the fraction to a value, and the
 * value back to anchors of the fill and handle. Pointer and code changes meet in SetValue, which
 * constrains the value, stores it, updates the visuals and then calls the listeners.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

namespace Engine {

// Accepts minValue and maxValue in either order. NaN is replaced first, since it compares false
// with both bounds and would pass through the clamp.
float Slider::Constrain(float v) const {
    const float low = std::min(minValue, maxValue), high = std::max(minValue, maxValue);
    if (std::isnan(v)) v = low;
    v = std::clamp(v, low, high);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    v = Constrain(v);
    // Compares after constraining, so dragging on past an end does not call the listeners again.
    if (v == value) return;
    value = v;
    UpdateVisuals();
    onValueChanged.Invoke(value);
}

void Slider::SetValueWithoutNotify(float v) {
    value = Constrain(v);
    UpdateVisuals();
}

float Slider::NormalizedValue() const {
    if (maxValue == minValue) return 0.f;
    // Works for a descending range too: min 10, max 0 and value 4 give -6 / -10 = 0.6.
    return Math::Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue + (maxValue - minValue) * Math::Clamp01(t));
}

void Slider::Awake() {
    // Constrains the authored value and places the visuals without calling listeners.
    SetValueWithoutNotify(value);
}

void Slider::OnPointerDown(PointerEventData* e) {
    DragTo(e);
}

void Slider::OnDrag(PointerEventData* e) {
    DragTo(e);
}

void Slider::DragTo(const PointerEventData* e) {
    if (!interactable || !e) return;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->GetScreenRect();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const float length = horizontal ? r.size.x : r.size.y;
    // A rectangle without length on this axis has no fraction to compute and would divide by zero.
    if (length <= 0.f) return;
    float t = horizontal ? (e->position.x - r.min.x) / length : (e->position.y - r.min.y) / length;
    // The fraction is measured from the left or bottom edge, so these directions flip it: 50
    // pixels into a width of 200 is 0.25, or 0.75 for RightToLeft.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
    SetNormalizedValue(t);
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    const bool horizontal =
        direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft;
    const bool reversed =
        direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (RectTransform* fill = fillRect.Get()) {
        Vec2 low = fill->AnchorMin(), high = fill->AnchorMax();
        // Only the sliding axis changes; the other keeps its authored anchors. Reversed at t =
        // 0.3, the fill spans 0.7 to 1 and the handle sits at 0.7.
        low[axis] = reversed ? 1.f - t : 0.f;
        high[axis] = reversed ? 1.f : t;
        fill->SetAnchorMin(low);
        fill->SetAnchorMax(high);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vec2 low = handle->AnchorMin(), high = handle->AnchorMax();
        low[axis] = high[axis] = reversed ? 1.f - t : t;
        handle->SetAnchorMin(low);
        handle->SetAnchorMax(high);
    }
}

} // namespace Engine
