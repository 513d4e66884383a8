#include "debug/FPSCounter.h"

#include <cstdio>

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
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "MS: %.1f\nFPS:  %.0f", static_cast<double>(deltaTime * 1000.f),
                  static_cast<double>(fps));
    fpsText->text = buffer;
}

} // namespace Toolkit
