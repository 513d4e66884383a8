#pragma once
// Runs one easing curve over a duration: the owner calls Update with each frame's time step and reads
// InterpolatedValue. time, duration and easeType are editor-set (and saved with the owner).
#include <nlohmann/json_fwd.hpp>

#include "toolkit/easing/EaseType.h"

namespace Engine {
template <class C> class Fields;
}

namespace Toolkit {

class Easer {
public:
    float InterpolatedValue() const { return _interpolatedValue; }
    Toolkit::EaseType EaseType() const { return easeType; }
    void SetEaseType(Toolkit::EaseType value) { easeType = value; }
    float Duration() const { return duration; }
    void SetDuration(float value);
    // Normalized progress 0..1.
    float Time() const { return time; }

    // Derives the speed from the duration.
    void Init();
    // Back to the start; duration, curve and speed stay.
    void Reset();
    // Advances by deltaTime seconds (negative runs backwards); true while the end is not reached.
    bool Update(float deltaTime);

    // time, duration and easeType (by name or number) as editor-set fields.
    static void Reflect(Engine::Fields<Easer>& f);

    friend void to_json(nlohmann::json& j, const Easer& e);
    friend void from_json(const nlohmann::json& j, Easer& e);

private:
    float time = 0.f;
    float duration = 1.f;
    Toolkit::EaseType easeType = Toolkit::EaseType::Linear;

    float _interpolatedValue = 0.f;
    float _speed = 1.f;
    bool _isInitialized = false;
};

} // namespace Toolkit
