/*
 * Awake looks up the canvas scaler on its own object, then sets its scale mode, match factor and
 * reference resolution from this component's fields and the screen's aspect ratio. Without a
 * scaler it logs a warning and changes nothing.
 */
#include "toolkit/input/CanvasReferenceScaler.h"

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "toolkit/input/InspectorAttributes.h"

namespace Toolkit {

void CanvasReferenceScaler::Awake() {
    _uiScaler = GetComponent<Engine::CanvasScaler>();
    if (!_uiScaler)
        Engine::Log::Warning("CanvasReferenceScaler on '" + GetSceneObject().Name() +
                             "' has no CanvasScaler on its object; the reference resolution is left alone.");
    AdjustReferenceResolution();
}

void CanvasReferenceScaler::AdjustReferenceResolution() {
    Engine::CanvasScaler* scaler = _uiScaler.Get();
    if (!scaler) return;
    scaler->SetUiScaleMode(scaleMode);
    scaler->SetMatchWidthOrHeight(widthHeightMatch);
    // Screen keeps both sides at 1 or more, so the aspect ratio is finite and positive.
    const float aspect =
        static_cast<float>(Engine::Screen::Width()) / static_cast<float>(Engine::Screen::Height());
    // Only the width follows the screen. At 1080 by 1920 the aspect is 0.5625, so a main width of
    // 1536 becomes 1536 * 0.5625 / 0.4618, about 1871.
    scaler->SetReferenceResolution(
        Engine::Vec2(mainReferenceResolution.x * aspect / MainAspect, mainReferenceResolution.y));
}

void CanvasReferenceScaler::Reflect(Engine::Fields<CanvasReferenceScaler>& f) {
    WithAttributes(f.Field("mainReferenceResolution", &CanvasReferenceScaler::mainReferenceResolution),
                   CustomHeaderAttribute("Canvas Reference Setup", true));
    WithAttributes(f.Field("widthHeightMatch", &CanvasReferenceScaler::widthHeightMatch),
                   ClampAttribute(0, 1));
    f.Field("scaleMode", &CanvasReferenceScaler::scaleMode);
}

} // namespace Toolkit
