/*
 * Enters the upgrade, staff and zone gate components in the field registry under fixed names, once
 * per process and after the engine's own types.
 */
#include "game/CampaignTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "game/staff/Helper.h"
#include "game/staff/HireZone.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/ZoneGate.h"

namespace Project {

void RegisterCampaignTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work, so a repeated call returns at once.
    done = true;
    Engine::RegisterEngineTypes();
    using namespace Scripts;
    Engine::Registry::Register<Upgrades::UpgradeStation>("UpgradeStation");
    Engine::Registry::Register<Staff::HireZone>("HireZone");
    Engine::Registry::Register<Staff::Helper>("Helper");
    Engine::Registry::Register<Zones::ZoneGate>("ZoneGate");
}

} // namespace Project
