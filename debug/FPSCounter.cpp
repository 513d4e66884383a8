#include "debug/FPSCounter.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Time.h"

namespace Toolkit {

void FPSCounter::UpdateLevelText(const std::string& levelName) {
    if (levelNameText) levelNameText->text = levelName;
}

void FPSCounter::Update() {
    deltaTime += (Engine::Time::UnscaledDeltaTime() - deltaTime) * Smoothing;
    UpdateVisuals();
}

void FPSCounter::UpdateVisuals() {
    if (!fpsText) return;
    const float fps = 1.f / deltaTime;
    // Comparisons with NaN are false, so a frame rate that is not a number shows green.
    fpsText->color = fps < 25.f ? RedColor : fps < 35.f ? OrangeColor : GreenColor;
    const double ms = static_cast<double>(deltaTime * 1000.f);
    char buffer[96];
    // Formatted only when a shown digit changes or the label no longer holds what was written last (text
    // set by anything else is replaced at the next refresh).
    if (std::isfinite(ms) && std::isfinite(fps) && std::abs(ms) < 1e9 && std::abs(fps) < 1e9) {
        const long long tenths = std::llround(ms * 10.0), whole = std::llround(static_cast<double>(fps));
        if (fpsText.Get() == _shownOn.Get() && tenths == _shownTenths && whole == _shownFps &&
            fpsText->text == _shownText)
            return;
        _shownOn = fpsText;
        _shownTenths = tenths;
        _shownFps = whole;
        std::snprintf(buffer, sizeof buffer, "MS: %s%lld.%lld\nFPS:  %lld", tenths < 0 ? "-" : "",
                      std::llabs(tenths) / 10, std::llabs(tenths) % 10, whole);
    } else {
        _shownOn = nullptr;
        std::snprintf(buffer, sizeof buffer, "MS: %.1f\nFPS:  %.0f", ms, static_cast<double>(fps));
    }
    fpsText->text = buffer;
    _shownText = fpsText->text;
}

} // namespace Toolkit
