#pragma once
// A zone of a hall that hires a helper: paid like an unlock zone, it shows what it guards (the helper,
// waiting inactive in the hall) and hides itself. Whatever shows that object, a payment or a restored
// level, brings the helper to work.
#include "game/zones/Zone.h"

namespace Project::Scripts::Staff {

class HireZone : public Zones::Zone {
public:
    static void Reflect(Engine::Fields<HireZone>& f);

protected:
    void MoneyIsFulfilled() override;
};

} // namespace Project::Scripts::Staff
