/*
 * Works out a canvas's pixels per reference unit from the scaler's settings and a screen size, and
 * keeps the last result together with its inputs, so a change to a field needs no explicit cache
 * reset.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"

namespace Engine {

float CanvasScaler::ComputeScaleFactor(Vec2 screenSize) const {
    // Asked by every layout pass and by game code: the logarithms wait for a change.
    const Inputs inputs{_uiScaleMode, _referenceResolution, _matchWidthOrHeight, _scaleFactor, screenSize};
    if (_last && *_last == inputs) return _lastFactor;
    _lastFactor = Compute(screenSize);
    _last = inputs;
    return _lastFactor;
}

float CanvasScaler::Compute(Vec2 screenSize) const {
    if (_uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        if (_scaleFactor > 0.f) return _scaleFactor;
    } else if (_referenceResolution.x > 0.f && _referenceResolution.y > 0.f && screenSize.x > 0.f &&
               screenSize.y > 0.f) {
        // The setter stores its value unclamped, so the limit is applied here.
        const float match = Math::Clamp01(_matchWidthOrHeight);
        const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
        // With match 0.5, a screen twice as wide and half as high as the reference has logs 1 and
        // -1, which blend to 0 and a factor of 1; averaging the ratios 2 and 0.5 would give 1.25.
        return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // A zero or negative size would collapse or mirror the whole canvas; draw it 1:1 instead.
    if (!_warned) {
        // Set once and never cleared, so later bad values on this component stay silent.
        _warned = true;
        Log::Warning("CanvasScaler on '" + GetSceneObject().Name() +
                     "': scaleFactor and referenceResolution must be positive; using a scale of 1.");
    }
    return 1.f;
}

void CanvasScaler::QueueLayout() {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->MarkDirty();
}

float CanvasScaler::ComputeScaleFactor() const {
    return ComputeScaleFactor(
        Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

} // namespace Engine
