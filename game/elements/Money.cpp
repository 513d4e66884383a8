#include "game/elements/Money.h"

#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "game/core/GameSoundNames.h"
#include "game/core/Helpers.h"
#include "game/managers/UIManager.h"
#include "game/player/PlayerMoney.h"
#include "game/settings/SMoneySettings.h"

namespace Project::Scripts::Elements {

using Engine::Tween;
using Engine::Vec3;
namespace Tweens = Engine::Tweens;

void Money::Awake() {
    _moneySettings = &GameSettings::SMoneySettings::Instance();
}

void Money::OnTriggerEnter(Engine::Collider& other) {
    if (!other.GetSceneObject().CompareTag("Player")) return;
    auto* trigger = GetComponent<Engine::Collider>();
    // Two contacts in one physics step still start a single flight.
    if (!trigger || !trigger->Enabled()) return;
    trigger->SetEnabled(false);
    StartRoutine(GoToUIRoutine());
}

Engine::Routine Money::MoneySpillRoutine() {
    const auto& s = *_moneySettings;
    const Vec3 r = Engine::Random::InsideUnitSphere();
    const Vec3 start = GetTransform().Position();
    const Vec3 spot =
        start + Vec3(r.x * s.MoneyCollectCircleRadius(), 0.f, r.z * s.MoneyCollectCircleRadius());
    Tween hop = Tweens::Jump(GetTransform(), spot, s.MoneyCollectJumpPower(), 1, s.MoneyCollectDuration());
    _hopCompleted = false;
    hop.SetEase(s.MoneyCollectEase()).OnComplete([this] { _hopCompleted = true; });
    co_await hop;
}

Engine::Routine Money::GoToUIRoutine() {
    co_await MoneySpillRoutine();
    // A hop killed from outside (the level was won) leaves the piece where it stopped.
    if (!_hopCompleted) co_return;
    const auto& s = *_moneySettings;
    auto& ui = Managers::UIManager::Instance();
    // The first target stays the reference for the whole flight, so once the display has moved beyond
    // the tolerance every check retargets again, each time faster.
    const Vec3 first = ui.MoneyUIWorldPosition(GetTransform().Position());
    _flight = Tweens::Move(GetTransform(), first, s.UIMoveDuration());
    _flight.SetEase(s.UIMoveEase()).OnComplete([this] { Credit(); });
    _retargets = 0;
    while (true) {
        if (!Tweens::IsTweening(GetSceneObject())) co_return;
        co_await Utils::Helpers::GetWait(FlightCheckInterval);
        if (_isMoneyTransferred) co_return;
        const Vec3 now = Managers::UIManager::Instance().MoneyUIWorldPosition(GetTransform().Position());
        if (glm::distance(first, now) > s.UIMoveDistanceTolerance()) {
            ++_retargets;
            _flight.ChangeEndValue(now, s.UIMoveDuration() /
                                            (s.UISpeedIncreaseFactor() * static_cast<float>(_retargets)));
        }
    }
}

void Money::Credit() {
    Player::PlayerMoney::AddMoney(_moneySettings->MoneyValue());
    Core::MoneyStreak::RaiseMoneyCollected();
    _isMoneyTransferred = true;
    GetScene().Destroy(GetSceneObject());
}

} // namespace Project::Scripts::Elements
