#pragma once
// One money piece in the world. When the character touches it, it hops to a spot close by, flies to the
// money display and credits one MoneyValue to the wallet on arrival, then destroys itself. A piece reacts to
// one contact only: its own trigger volume is switched off at the first.
#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Project::Scripts::GameSettings {
class SMoneySettings;
}

namespace Project::Scripts::Elements {

class Money : public Engine::Component {
public:
    // Seconds between two looks at where the money display went.
    static constexpr float FlightCheckInterval = 0.25f;

    bool IsMoneyTransferred() const { return _isMoneyTransferred; }
    // Retargets of the running flight so far.
    int RetargetCount() const { return _retargets; }
    // Duration of the running flight (0 when none runs).
    float FlightDuration() const { return _flight.Duration(); }

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    // The hop to a random spot within MoneyCollectCircleRadius, at the same height.
    Engine::Routine MoneySpillRoutine();
    // Hop, then the flight to the money display, retargeted while the display moves away.
    Engine::Routine GoToUIRoutine();

    static void Reflect(Engine::Fields<Money>&) {}

private:
    void Credit();

    const GameSettings::SMoneySettings* _moneySettings = nullptr;
    bool _isMoneyTransferred = false;
    bool _hopCompleted = false;
    int _retargets = 0;
    Engine::Tween _flight;
};

} // namespace Project::Scripts::Elements
