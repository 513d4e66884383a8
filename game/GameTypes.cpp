#include "game/GameTypes.h"

#include "engine/data/FieldRegistry.h"
#include "game/CampaignTypes.h"
#include "engine/scene/Startup.h"
#include "game/CinemaTypes.h"
#include "game/EconomyTypes.h"
#include "game/FeelTypes.h"
#include "game/PlayerAndSupplyTypes.h"
#include "game/ProgressTypes.h"
#include "game/core/BootStrapper.h"
#include "game/managers/GameManager.h"
#include "game/managers/LevelCheckpoint.h"
#include "toolkit/ToolkitTypes.h"

namespace Project {

void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Toolkit::RegisterToolkitTypes();
    RegisterPlayerAndSupplyTypes();
    RegisterCinemaTypes();
    RegisterEconomyTypes();
    RegisterFeelTypes();
    RegisterCampaignTypes();
    RegisterProgressTypes();
    Engine::Registry::Register<Scripts::Managers::GameManager>("GameManager");
    Engine::Registry::Register<Scripts::Managers::LevelCheckpoint>("LevelCheckpoint");
    Engine::Startup::Register(&Scripts::Utils::BootStrapper::Execute);
}

} // namespace Project
