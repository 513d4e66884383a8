/*
 * Answers full payment with the level-win event alone, replacing the base class's opening and
 * hiding.
 */
#include "game/zones/LevelZone.h"

#include "game/core/EventBus.h"

namespace Project::Scripts::Zones {

void LevelZone::MoneyIsFulfilled() {
    Core::EventBus::OnLevelWin.Invoke();
}

} // namespace Project::Scripts::Zones
