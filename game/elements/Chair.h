#pragma once
// One seat of a row: calls a customer when its counter asks, passes the customer's sit-down on, and
// after the movie sends the customer out to pay at the hall's payment point.
//
// The customer's walking routines are started here and owned by the chair, so they run only while both
// the chair and the customer exist.
#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Customer {
class CustomerMover;
}

namespace Project::Scripts::Elements {

class MoneyGeneratePoint;

class Chair : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> chairFoodPoint;
    Engine::Ref<Engine::SceneObject> customerPoint;
    Engine::Ref<Engine::SceneObject> customerSitPoint;

    // Raised when this seat's customer has sat down; the counter listens.
    Engine::CallbackList<> OnCustomerSitDown;

    void SetMoneyDropTarget(Engine::Ref<Engine::SceneObject> target,
                            Engine::Ref<MoneyGeneratePoint> moneyGeneratePointScript);
    void CallCustomer();
    // Does nothing on an empty seat.
    void SendCustomer();
    void OnSitDown();

    Customer::CustomerMover* CurrentCustomer() const;
    Engine::SceneObject* MoneyDropTarget() const { return _moneyDropTarget.Get(); }
    MoneyGeneratePoint* MoneyGenerator() const { return _moneyGeneratePointScript.Get(); }

    void OnDestroy() override;

    static void Reflect(Engine::Fields<Chair>& f) {
        f.Field("chairFoodPoint", &Chair::chairFoodPoint);
        f.Field("customerPoint", &Chair::customerPoint);
        f.Field("customerSitPoint", &Chair::customerSitPoint);
    }

private:
    Engine::Ref<Customer::CustomerMover> _currentCustomer;
    Engine::Ref<Engine::SceneObject> _moneyDropTarget;
    Engine::Ref<MoneyGeneratePoint> _moneyGeneratePointScript;
    // The walk to the seat, stopped when the customer is sent away before it sat down.
    Engine::RoutineHandle _sitRoutine;
};

} // namespace Project::Scripts::Elements
