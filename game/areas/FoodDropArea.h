#pragma once
// The food counter in front of one row of chairs. It calls customers to its chairs one after another;
// when the row is seated it draws a popcorn and a cola order, opens its trigger volume and takes food off
// the character's stack until the order has landed, sending the items to its chairs' food points in turn.
// A served order is reported to the hall. The order badge listens to the three callback lists.
//
// As with the projector, each kind has a counter of items that may still leave the stack and one of items
// that still have to land; the labels and completion follow the landings.
#include <vector>

#include "engine/core/CallbackList.h"
#include "engine/physics/Collider.h"
#include "game/areas/DropArea.h"

namespace Project::Scripts::Elements {
class Chair;
class MoneyGeneratePoint;
} // namespace Project::Scripts::Elements

namespace Project::Scripts::Areas {

class Cinema;

class FoodDropArea : public DropArea {
public:
    std::vector<Engine::Ref<Elements::Chair>> chairs;
    float waitBeforeCustomerSpawn = 0.5f;
    glm::ivec2 popcornNeedsInterval{1, 3};
    glm::ivec2 colaNeedsInterval{1, 3};

    // (popcorn still to arrive, cola still to arrive)
    Engine::CallbackList<int, int> OnNeedsUpdate;
    Engine::CallbackList<> OnSetCustomerNeeds;
    Engine::CallbackList<> OnNeedsComplete;

    bool IsNeedComplete() const { return _isNeedComplete; }
    void SetNeedComplete(bool complete) { _isNeedComplete = complete; }
    int32_t PopcornNeeds() const { return _popcornNeeds; }
    int32_t ColaNeeds() const { return _colaNeeds; }
    int32_t TempPopcornNeeds() const { return _tempPopcornNeeds; }
    int32_t TempColaNeeds() const { return _tempColaNeeds; }
    int32_t SitCustomerCount() const { return _sitCustomerCount; }
    Cinema* OwnerCinema() const { return _cinema.Get(); }

    void Start() override;
    void OnDestroy() override;

    // Gives every chair the hall's payment point and money generator.
    void SetChairMoneyPositions(Engine::Ref<Engine::SceneObject> target,
                                Engine::Ref<Elements::MoneyGeneratePoint> moneyGeneratePoint);
    // Calls the customer of each chair in list order, waiting waitBeforeCustomerSpawn after each.
    Engine::Routine CallCustomersToChairsRoutine();
    // Starts CallCustomersToChairsRoutine as a routine of this counter.
    void CallCustomersToChairs();
    void SendCustomersToLeavePoint();
    void OnCustomerSitDown();
    void SetCustomersNeeds();
    void CheckIfCustomerNeedsComplete();

    int32_t GetLastStackIndex(const Player::PlayerStackOrderer& stack) const override;
    Engine::Routine ProcessDrop(Engine::Ref<Player::PlayerStackOrderer> stack, int32_t stackIndex) override;

    static void Reflect(Engine::Fields<FoodDropArea>& f);

private:
    void ListenChairs();
    int32_t GetTempStackNeed(Elements::StackType type) const;
    void DecreaseTempStackNeed(Elements::StackType type);
    void DecreaseStackNeed(Elements::StackType type);
    static Elements::StackType ChangeStackType(Elements::StackType type);

    Engine::Ref<Cinema> _cinema;
    Engine::Ref<Engine::Collider> _areaTrigger;
    int32_t _lastCustomerIndex = 0;
    int32_t _sitCustomerCount = 0;
    int32_t _colaNeeds = 0;
    int32_t _popcornNeeds = 0;
    int32_t _tempColaNeeds = 0;
    int32_t _tempPopcornNeeds = 0;
    bool _isNeedComplete = false;
};

} // namespace Project::Scripts::Areas
