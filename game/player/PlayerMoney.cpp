/*
 * Payments, purchases and level resets all change one shared balance, and each stores the new
 * value before announcing it, so a listener that reads CurrentMoney sees the same number it was
 * handed.
 */
#include "game/player/PlayerMoney.h"

#include <algorithm>
#include <cstdint>

#include "game/core/EventBus.h"

namespace Project::Scripts::Player {

using Core::EventBus;

namespace {
// The balance saturates at the ends of its range instead of wrapping round.
int32_t Saturated(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
} // namespace

void PlayerMoney::AddMoney(int32_t moneyValue) {
    // Widened to 64 bits before adding, since a 32-bit sum could overflow before the clamp:
    // 2147483647 plus 1 stays 2147483647.
    _currentMoney = Saturated(int64_t{_currentMoney} + moneyValue);
    OnMoneyUpdate.Invoke(_currentMoney);
}

bool PlayerMoney::Buy(int32_t moneyValue) {
    // An exact match is enough: 50 buys something priced 50 and leaves 0.
    if (_currentMoney < moneyValue) return false;
    _currentMoney = Saturated(int64_t{_currentMoney} - moneyValue);
    OnMoneyUpdate.Invoke(_currentMoney);
    return true;
}

void PlayerMoney::OnEnable() {
    EventBus::OnLevelReset.Add(this, &PlayerMoney::OnLevelReset);
    EventBus::OnLevelWin.Add(this, &PlayerMoney::OnLevelWin);
}

void PlayerMoney::Start() {
    AddMoney(startMoney);
}

void PlayerMoney::OnDisable() {
    EventBus::OnLevelReset.Remove(this, &PlayerMoney::OnLevelReset);
    EventBus::OnLevelWin.Remove(this, &PlayerMoney::OnLevelWin);
}

void PlayerMoney::OnLevelReset() {
    _currentMoney = 0;
    OnMoneyUpdate.Invoke(0);
}

// Winning keeps the balance until the next reset.
void PlayerMoney::OnLevelWin() {}

} // namespace Project::Scripts::Player
