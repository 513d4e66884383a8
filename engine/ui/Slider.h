#pragma once
// A value between minValue and maxValue set by dragging along the slider's rectangle (or by code).
// SetValue clamps (and rounds with wholeNumbers) and calls the onValueChanged listeners, in the order they
// were added, with the new value, but only when the value really changes. Dragging does nothing while
// the slider is not interactable; SetValue still works. The optional fill and handle rectangles are
// re-anchored to show the value (fill from the start to the value, handle at the value).
#include <utility>

#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

namespace Engine {


enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

template <> struct EnumNames<SliderDirection> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, SliderDirection> names[] = {
        {"LeftToRight", SliderDirection::LeftToRight},
        {"RightToLeft", SliderDirection::RightToLeft},
        {"BottomToTop", SliderDirection::BottomToTop},
        {"TopToBottom", SliderDirection::TopToBottom}};
};

class Slider : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.f;
    float maxValue = 1.f;
    float value = 0.f; // as authored; change it through SetValue so listeners hear of it
    bool wholeNumbers = false;
    bool interactable = true;
    SliderDirection direction = SliderDirection::LeftToRight;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    CallbackList<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // The value as a fraction 0..1 of the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Awake() override;
    void OnPointerDown(PointerEventData* e) override;
    void OnDrag(PointerEventData* e) override;

    static void Reflect(Fields<Slider>& f) {
        f.Field("minValue", &Slider::minValue);
        f.Field("maxValue", &Slider::maxValue);
        f.Field("value", &Slider::value);
        f.Field("wholeNumbers", &Slider::wholeNumbers);
        f.Field("interactable", &Slider::interactable);
        f.Field("direction", &Slider::direction);
        f.Field("fillRect", &Slider::fillRect);
        f.Field("handleRect", &Slider::handleRect);
        f.Operation("SetValue", &Slider::SetValue);
    }

private:
    float Constrain(float v) const;
    void DragTo(const PointerEventData* e);
    void UpdateVisuals();
};

} // namespace Engine
