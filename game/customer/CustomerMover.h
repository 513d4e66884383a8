#pragma once
// Walks a customer over the navigation mesh: to its seat and onto it, and after the movie to the payment
// point, where it leaves one money piece, and out to the leave point, where it is removed.
//
// The routines are started and owned by the customer's chair. Being member routines, they also stop once
// the customer is destroyed, so neither side ever resumes into a destroyed object.
#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"
#include "engine/nav/DestinationFollower.h"
#include "engine/nav/NavAgent.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Elements {
class MoneyGeneratePoint;
}

namespace Project::Scripts::Customer {

class CustomerAnimator;

class CustomerMover : public Engine::Component {
public:
    float waitAtMoneyDrop = 0.6f;
    Engine::Ref<CustomerAnimator> customerAnimator;

    // Raised when the customer has sat down; its chair listens.
    Engine::CallbackList<> OnSitDown;

    void Awake() override;

    // Walks to `target`, then takes the position and orientation of `sitTarget` and sits.
    Engine::Routine GoToChairAndSitRoutine(Engine::Ref<Engine::SceneObject> target,
                                           Engine::Ref<Engine::SceneObject> sitTarget);
    // Walks to `moneyDropZone`, waits, has `moneyGeneratePoint` make one money piece, walks to `target`
    // and removes the customer.
    Engine::Routine LeaveCinemaRoutine(Engine::Ref<Engine::SceneObject> target,
                                       Engine::Ref<Engine::SceneObject> moneyDropZone,
                                       Engine::Ref<Elements::MoneyGeneratePoint> moneyGeneratePoint);
    // Ends once the agent reports arrival, checked from the frame after the target was set. There is no
    // time-out: an unreachable target keeps it waiting.
    Engine::Routine GoToTargetRoutine(Engine::Ref<Engine::SceneObject> target);

    Engine::NavAgent* PathAgent() const { return _pathAgent.Get(); }

    static void Reflect(Engine::Fields<CustomerMover>& f);

private:
    Engine::Ref<Engine::DestinationFollower> _destinationFollower;
    Engine::Ref<Engine::NavAgent> _pathAgent;
};

} // namespace Project::Scripts::Customer
