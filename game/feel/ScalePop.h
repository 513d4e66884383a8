#pragma once
// Scales its object up and back once (added by GameJuice::Pop); the object ends at the scale it had.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Feel {

class ScalePop : public Engine::Component {
public:
    void Begin(float peak, float duration);
    bool IsPopping() const { return _time < _duration; }
    void Update() override;
    static void Reflect(Engine::Fields<ScalePop>&) {}

private:
    Engine::Vec3 _base{1.f};
    float _peak = 1.f;
    float _duration = 0.f;
    float _time = 0.f;
};

} // namespace Project::Scripts::Feel
