#pragma once
// On the main camera: a brief zoom in and back when the level is won. Under reduced motion it stays
// still and the win panel's confetti (winConfetti) is stopped.
#include "engine/data/FieldRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class WinZoom : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> winConfetti;

    bool IsZooming() const { return _time >= 0.f; }

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    static void Reflect(Engine::Fields<WinZoom>& f) { f.Field("winConfetti", &WinZoom::winConfetti); }

private:
    void OnLevelWin();

    float _time = -1.f;
    float _baseFov = 60.f;
};

} // namespace Project::Scripts::Feel
