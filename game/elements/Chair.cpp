#include "game/elements/Chair.h"

#include "game/customer/CustomerManager.h"
#include "game/customer/CustomerMover.h"
#include "game/elements/MoneyGeneratePoint.h"

namespace Project::Scripts::Elements {

using Customer::CustomerManager;
using Customer::CustomerMover;

void Chair::SetMoneyDropTarget(Engine::Ref<Engine::SceneObject> target,
                               Engine::Ref<MoneyGeneratePoint> moneyGeneratePointScript) {
    _moneyDropTarget = std::move(target);
    _moneyGeneratePointScript = std::move(moneyGeneratePointScript);
}

void Chair::CallCustomer() {
    CustomerMover* customer = CustomerManager::Instance().GenerateCustomer();
    _currentCustomer = customer;
    if (!customer) return;
    customer->OnSitDown.Add(this, &Chair::OnSitDown);
    _sitRoutine = StartRoutine(customer->GoToChairAndSitRoutine(customerPoint, customerSitPoint));
}

void Chair::SendCustomer() {
    CustomerMover* customer = _currentCustomer.Get();
    if (!customer) return;
    customer->OnSitDown.Remove(this, &Chair::OnSitDown);
    // A customer still on its way in would otherwise sit down (and stop its agent) in the middle of
    // leaving, and never pay.
    StopRoutine(_sitRoutine);
    StartRoutine(customer->LeaveCinemaRoutine(CustomerManager::Instance().customerLeavePoint,
                                              _moneyDropTarget, _moneyGeneratePointScript));
    _currentCustomer = nullptr;
}

void Chair::OnSitDown() {
    OnCustomerSitDown.Invoke();
}

CustomerMover* Chair::CurrentCustomer() const {
    return _currentCustomer.Get();
}

void Chair::OnDestroy() {
    // A customer that outlives its chair must not call back into it.
    if (CustomerMover* customer = _currentCustomer.Get()) customer->OnSitDown.Remove(this, &Chair::OnSitDown);
}

} // namespace Project::Scripts::Elements
