#include "debug/FPSCounter.h"


#include "engine/core/NumberFormat.h"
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
    fpsText->text = "MS: " + Engine::FormatFixed(deltaTime * 1000.f, 1) + "\nFPS:  " + Engine::FormatFixed(fps, 0);
}

} // namespace Toolkit
