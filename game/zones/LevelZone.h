#pragma once
// The one zone per level whose payment wins the level. It needs no hall and stays visible when paid.
#include "game/zones/Zone.h"

namespace Project::Scripts::Zones {

class LevelZone final : public Zone {
public:
    static void Reflect(Engine::Fields<LevelZone>& f);
    bool IsLevelZone() const override { return true; }

protected:
    void MoneyIsFulfilled() override;
};

} // namespace Project::Scripts::Zones
