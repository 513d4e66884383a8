#include "game/CampaignTypes.h"

#include "engine/data/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "game/upgrades/UpgradeStation.h"

namespace Project {

void RegisterCampaignTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Engine::RegisterEngineTypes();
    using namespace Scripts;
    Engine::Registry::Register<Upgrades::UpgradeStation>("UpgradeStation");
}

} // namespace Project
