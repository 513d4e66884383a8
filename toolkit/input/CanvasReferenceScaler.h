#pragma once
// Fits the reference resolution of the canvas scaler on the same object to the screen's shape, once, when
// the component is created: the reference width is mainReferenceResolution.x at an aspect ratio
// (width / height) of 0.4618, proportionally wider on wider screens and narrower on narrower ones; the
// reference height stays mainReferenceResolution.y. Later changes of screen size are not followed.
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/CanvasScaler.h"

namespace Toolkit {

class CanvasReferenceScaler : public Engine::Component {
public:
    // The aspect ratio (width / height) the main reference resolution was laid out for.
    static constexpr float MainAspect = 0.4618f;

    Engine::Vec2 mainReferenceResolution{1536.f, 2048.f};
    float widthHeightMatch = 0.f; // 0 match the width .. 1 match the height
    Engine::CanvasScaleMode scaleMode = Engine::CanvasScaleMode::ScaleWithScreenSize;

    // Finds the scaler and adjusts it (warns when there is none).
    void Awake() override;

    // The scaler found when the component was created; null without one or once it is destroyed.
    Engine::CanvasScaler* UiScaler() const { return _uiScaler.Get(); }

    static void Reflect(Engine::Fields<CanvasReferenceScaler>& f);

private:
    void AdjustReferenceResolution();

    Engine::Ref<Engine::CanvasScaler> _uiScaler;
};

} // namespace Toolkit
