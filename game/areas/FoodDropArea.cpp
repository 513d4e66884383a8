/*
 * Seats a row of customers, draws their shared order of popcorn and cola, and takes the food off
 * the character's stack. Sit-down callbacks from the chairs are counted, and the one that fills
 * the row draws the order and enables the trigger. Each drop then reserves one item in the
 * temporary counters, waits for its flight, and lowers the landing counters. Listeners hear of
 * every landing, and the hall is told once both kinds have reached zero.
 */
#include "game/areas/FoodDropArea.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/areas/Cinema.h"
#include "game/core/Helpers.h"
#include "game/elements/Chair.h"
#include "game/elements/MoneyGeneratePoint.h"

namespace Project::Scripts::Areas {

using Elements::Chair;
using Elements::StackType;

void FoodDropArea::Reflect(Engine::Fields<FoodDropArea>& f) {
    f.Field("chairs", &FoodDropArea::chairs);
    f.Field("waitBeforeCustomerSpawn", &FoodDropArea::waitBeforeCustomerSpawn);
    f.Field("popcornNeedsInterval", &FoodDropArea::popcornNeedsInterval);
    f.Field("colaNeedsInterval", &FoodDropArea::colaNeedsInterval);
}

void FoodDropArea::Start() {
    _cinema = GetComponentInParent<Cinema>();
    _areaTrigger = GetComponent<Engine::Collider>();
    // Nothing can be dropped before the first order.
    if (_areaTrigger) _areaTrigger->SetEnabled(false);
    ListenChairs();
    // An empty order is never completed (completion is tested at a landing), so its hall would never play.
    if (popcornNeedsInterval.x < 1 && colaNeedsInterval.x < 1)
        Engine::Log::Warning(
            "FoodDropArea '" + GetSceneObject().Name() +
            "': popcornNeedsInterval and colaNeedsInterval can draw an empty order, which never "
            "completes");
}

void FoodDropArea::OnDestroy() {
    // Chairs may outlive the counter (they need not sit below it).
    for (const auto& chair : chairs)
        if (chair) chair->OnCustomerSitDown.Remove(this, &FoodDropArea::OnCustomerSitDown);
}

void FoodDropArea::ListenChairs() {
    for (const auto& chair : chairs)
        if (chair) chair->OnCustomerSitDown.Add(this, &FoodDropArea::OnCustomerSitDown);
}

void FoodDropArea::SetChairMoneyPositions(Engine::Ref<Engine::SceneObject> target,
                                          Engine::Ref<Elements::MoneyGeneratePoint> moneyGeneratePoint) {
    for (const auto& chair : chairs)
        if (chair) chair->SetMoneyDropTarget(target, moneyGeneratePoint);
}

Engine::Routine FoodDropArea::CallCustomersToChairsRoutine() {
    // A copy: the list is editor data and could be changed while the routine waits.
    const std::vector<Engine::Ref<Chair>> order = chairs;
    for (const auto& chair : order) {
        if (chair) chair->CallCustomer();
        co_await Utils::Helpers::GetWait(waitBeforeCustomerSpawn);
    }
}

void FoodDropArea::CallCustomersToChairs() {
    StartRoutine(CallCustomersToChairsRoutine());
}

void FoodDropArea::SendCustomersToLeavePoint() {
    // The next row is counted from zero; a leftover count would pass the list size without ever
    // equalling it.
    _sitCustomerCount = 0;
    for (const auto& chair : chairs)
        if (chair) chair->SendCustomer();
}

void FoodDropArea::OnCustomerSitDown() {
    ++_sitCustomerCount;
    // The comparison is with the length of the list, so with 4 chairs the fourth sit-down draws
    // the order.
    if (_sitCustomerCount == static_cast<int32_t>(chairs.size())) SetCustomersNeeds();
}

void FoodDropArea::SetCustomersNeeds() {
    _isNeedComplete = false;
    if (_areaTrigger) _areaTrigger->SetEnabled(true);
    _popcornNeeds = Engine::Random::Range(popcornNeedsInterval.x, popcornNeedsInterval.y);
    _colaNeeds = Engine::Random::Range(colaNeedsInterval.x, colaNeedsInterval.y);
    // Both pairs of counters start equal and are set before the callbacks, so listeners read the
    // new order.
    _tempColaNeeds = _colaNeeds;
    _tempPopcornNeeds = _popcornNeeds;
    OnSetCustomerNeeds.Invoke();
    OnNeedsUpdate.Invoke(_popcornNeeds, _colaNeeds);
}

void FoodDropArea::CheckIfCustomerNeedsComplete() {
    // Both kinds must have landed: for 2 popcorn and 1 cola, only the third landing gets past this
    // test.
    if (_colaNeeds != 0 || _popcornNeeds != 0) return;
    _isNeedComplete = true;
    if (_cinema) _cinema->OnNeedsComplete();
    OnNeedsComplete.Invoke();
}

int32_t FoodDropArea::GetLastStackIndex(const Player::PlayerStackOrderer& stack) const {
    // Picks whichever food lies at the higher index: cola at 2 and popcorn at 5 give 5. As a
    // missing kind is -1, the result is -1 only when the stack holds neither.
    return std::max(stack.GetLastStackIndex(StackType::Cola), stack.GetLastStackIndex(StackType::Popcorn));
}

Engine::Routine FoodDropArea::ProcessDrop(Engine::Ref<Player::PlayerStackOrderer> stack, int32_t stackIndex) {
    // An empty chair list must end here, because its size is the divisor when a chair is picked
    // below.
    if (!stack || chairs.empty()) co_return;
    StackType type = stack->GetStackType(stackIndex);
    // The index was chosen without regard to what is still needed. If popcorn is on top but all of
    // it has been reserved, the drop turns to the last cola instead, and gives up when there is
    // none or cola is covered too.
    if (GetTempStackNeed(type) == 0) {
        type = ChangeStackType(type);
        stackIndex = stack->GetLastStackIndex(type);
        if (stackIndex == -1 || GetTempStackNeed(type) == 0) co_return;
    }
    // Reserved before the flight, so a drop starting meanwhile sees the lowered need and can't
    // take an item too many.
    DecreaseTempStackNeed(type);

    ++_lastCustomerIndex;
    // The index grows with every drop and wraps round the list. With 3 chairs the first drops go
    // to chairs 1, 2, 0 and 1, and a new order carries on from where the last one stopped.
    const Chair* chair = chairs[static_cast<size_t>(_lastCustomerIndex) % chairs.size()].Get();
    // A chair without a food point (or gone) still gets its share: the item lands on the counter.
    Engine::SceneObject& target = chair && chair->chairFoodPoint ? *chair->chairFoodPoint : GetSceneObject();
    co_await stack->DropLastStackRoutine(stackIndex, target, true);

    // Uses the kind noted before the flight, since by now the stack index may belong to another
    // item.
    DecreaseStackNeed(type);
    OnNeedsUpdate.Invoke(_popcornNeeds, _colaNeeds);
    CheckIfCustomerNeedsComplete();
}

int32_t FoodDropArea::GetTempStackNeed(StackType type) const {
    // Everything other than cola counts as popcorn, so callers must pass one of these two kinds.
    return type == StackType::Cola ? _tempColaNeeds : _tempPopcornNeeds;
}

void FoodDropArea::DecreaseTempStackNeed(StackType type) {
    if (type == StackType::Cola)
        --_tempColaNeeds;
    else
        --_tempPopcornNeeds;
}

void FoodDropArea::DecreaseStackNeed(StackType type) {
    if (type == StackType::Cola)
        --_colaNeeds;
    else
        --_popcornNeeds;
}

StackType FoodDropArea::ChangeStackType(StackType type) {
    return type == StackType::Cola ? StackType::Popcorn : StackType::Cola;
}

} // namespace Project::Scripts::Areas
