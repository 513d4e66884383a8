#pragma once
// On the character: puffs of dust from its feet while it walks, from the `dust` particle effect (placed
// at the feet, not playing by itself).
#include "engine/data/FieldRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class FootDust : public Engine::Component {
public:
    Engine::Ref<Engine::ParticleSystem> dust;

    void Start() override;
    void Update() override;

    static void Reflect(Engine::Fields<FootDust>& f) { f.Field("dust", &FootDust::dust); }

private:
    Engine::Vec3 _last{0.f};
    float _sincePuff = 0.f;
};

} // namespace Project::Scripts::Feel
