/*
 * Builds a customer's two trips from one walking step, which sets the follower's target and then
 * polls the agent until it has arrived. The trip to the seat ends with the agent switched off and
 * the sit-down callback raised. The trip out switches the agent on again before its first walk, so
 * it works for a seated customer as well as for one stopped on its way in.
 */
#include "game/customer/CustomerMover.h"

#include "engine/audio/Sound.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/core/GameSoundNames.h"
#include "game/core/Helpers.h"
#include "game/customer/CustomerAnimator.h"
#include "game/elements/MoneyGeneratePoint.h"

namespace Project::Scripts::Customer {

using Engine::Ref;
using Engine::Routine;
using Engine::SceneObject;
using Utils::Helpers;

void CustomerMover::Reflect(Engine::Fields<CustomerMover>& f) {
    f.Field("waitAtMoneyDrop", &CustomerMover::waitAtMoneyDrop);
    f.Field("customerAnimator", &CustomerMover::customerAnimator);
}

void CustomerMover::Awake() {
    _destinationFollower = GetComponent<Engine::DestinationFollower>();
    _pathAgent = GetComponent<Engine::NavAgent>();
    if (!_destinationFollower || !_pathAgent)
        Engine::Log::Error("CustomerMover on '" + GetSceneObject().Name() +
                           "' needs a NavAgent and a DestinationFollower on the same object.");
}

Routine CustomerMover::GoToTargetRoutine(Ref<SceneObject> target) {
    if (_destinationFollower && target) _destinationFollower->SetTarget(target->GetTransform());
    // Until the follower has had a frame to act on the new target, ReachedDestination could still
    // answer for the previous one.
    co_await Engine::NextFrame{};
    while (!(_pathAgent && _pathAgent->ReachedDestination()))
        co_await Engine::NextFrame{};
}

Routine CustomerMover::GoToChairAndSitRoutine(Ref<SceneObject> target, Ref<SceneObject> sitTarget) {
    co_await GoToTargetRoutine(target);
    // An enabled agent could go on moving the customer off the seat; LeaveCinemaRoutine turns it
    // on again.
    if (_pathAgent) _pathAgent->SetEnabled(false);
    if (sitTarget) {
        Engine::Transform& self = GetTransform();
        const Engine::Transform& seat = sitTarget->GetTransform();
        self.SetPosition(seat.Position());
        self.SetEulerAngles(seat.EulerAngles());
    }
    if (customerAnimator) customerAnimator->PlaySitAnimation();
    // Raised last, so listeners find the customer already in its seat and pose.
    OnSitDown.Invoke();
}

Routine CustomerMover::LeaveCinemaRoutine(Ref<SceneObject> target, Ref<SceneObject> moneyDropZone,
                                          Ref<Elements::MoneyGeneratePoint> moneyGeneratePoint) {
    Engine::Transform& self = GetTransform();
    Engine::Vec3 position = self.Position();
    position.y = 0.f; // the walkable floor; a seated customer sits higher
    self.SetPosition(position);
    // Enabled only after the drop to the floor, so the agent starts from there and not from seat
    // height.
    if (_pathAgent) _pathAgent->SetEnabled(true);
    if (customerAnimator) customerAnimator->PlayWalkAnimation();

    co_await GoToTargetRoutine(moneyDropZone);
    if (customerAnimator) customerAnimator->PlayIdleAnimation();
    co_await Helpers::GetWait(waitAtMoneyDrop);
    // The hall (and its generator) may have gone while the customer stood here.
    if (moneyGeneratePoint) {
        moneyGeneratePoint->PayForCustomer();
        Engine::Sound::Raise(Core::SoundNames::CustomerPaid);
    }

    if (customerAnimator) customerAnimator->PlayWalkAnimation();
    co_await GoToTargetRoutine(target);
    // Stays the last step: the routine belongs to this customer and stops with it.
    GetScene().Destroy(GetSceneObject());
}

} // namespace Project::Scripts::Customer
