#pragma once
// A frame-time and frame-rate label, smoothed over real (unscaled) frame times, coloured red below 25 fps,
// orange below 35 and green otherwise.
#include <string>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace Toolkit {

class FPSCounter : public Engine::Component {
public:
    static inline const Engine::Color RedColor{1.f, 0.2f, 0.2f, 1.f};
    static inline const Engine::Color OrangeColor{1.f, 0.63f, 0.18f, 1.f};
    static inline const Engine::Color GreenColor{0.23f, 1.f, 0.2f, 1.f};
    // Weight of the newest frame in the moving average.
    static constexpr float Smoothing = 0.1f;

    // The smoothed frame time in seconds, 0 at creation.
    float deltaTime = 0.f;
    Engine::Ref<Engine::Text> fpsText;
    Engine::Ref<Engine::Text> levelNameText;

    void UpdateLevelText(const std::string& levelName = "");
    void Update() override;

    static void Reflect(Engine::Fields<FPSCounter>& f) {
        f.Field("fpsText", &FPSCounter::fpsText);
        f.Field("levelNameText", &FPSCounter::levelNameText);
        f.Operation("UpdateLevelText", &FPSCounter::UpdateLevelText);
    }

private:
    void UpdateVisuals();

    // What the label shows now: frame time in tenths of a millisecond, whole frames per second, the text.
    Engine::Ref<Engine::Text> _shownOn;
    long long _shownTenths = 0;
    long long _shownFps = 0;
    std::string _shownText;
};

} // namespace Toolkit
