#pragma once
// The wallet. The balance and its change list are class-level, so there is one balance however many wallet
// components exist; it is not saved: a level reset sets it to 0 and the wallet adds startMoney when it
// starts.
#include <cstdint>

#include "engine/core/CallbackList.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Player {

class PlayerMoney : public Engine::Component {
public:
    int32_t startMoney = 0;

    // Raised with the new balance after every change.
    static inline Engine::CallbackList<int32_t> OnMoneyUpdate;
    static int32_t CurrentMoney() { return _currentMoney; }

    // No bound is applied: a negative value lowers the balance.
    static void AddMoney(int32_t moneyValue);
    // Refuses (false, nothing announced) when the balance is short of moneyValue.
    static bool Buy(int32_t moneyValue);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    static void Reflect(Engine::Fields<PlayerMoney>& f) { f.Field("startMoney", &PlayerMoney::startMoney); }

private:
    void OnLevelReset();
    void OnLevelWin();

    static inline int32_t _currentMoney = 0;
};

} // namespace Project::Scripts::Player
