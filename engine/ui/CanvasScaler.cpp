#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"

namespace Engine {

float CanvasScaler::ComputeScaleFactor(Vec2 screenSize) const {
    // Asked every frame (the layout checks whether the scale changed): the logarithms wait for a change.
    const Inputs inputs{uiScaleMode, referenceResolution, matchWidthOrHeight, scaleFactor, screenSize};
    if (_last && *_last == inputs) return _lastFactor;
    _lastFactor = Compute(screenSize);
    _last = inputs;
    return _lastFactor;
}

float CanvasScaler::Compute(Vec2 screenSize) const {
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        if (scaleFactor > 0.f) return scaleFactor;
    } else if (referenceResolution.x > 0.f && referenceResolution.y > 0.f && screenSize.x > 0.f &&
               screenSize.y > 0.f) {
        const float match = Math::Clamp01(matchWidthOrHeight);
        const float logWidth = std::log2(screenSize.x / referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / referenceResolution.y);
        return std::exp2(logWidth + (logHeight - logWidth) * match);
    }
    // A zero or negative size would collapse or mirror the whole canvas; draw it 1:1 instead.
    if (!_warned) {
        _warned = true;
        Log::Warning("CanvasScaler on '" + GetSceneObject().Name() +
                     "': scaleFactor and referenceResolution must be positive; using a scale of 1.");
    }
    return 1.f;
}

void CanvasScaler::QueueLayout() const {
    if (auto* layout = GetScene().FindSystem<CanvasLayout>()) layout->MarkDirty();
}

float CanvasScaler::ComputeScaleFactor() const {
    return ComputeScaleFactor(
        Vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())));
}

} // namespace Engine
