#include "game/GameTypes.h"

#include "engine/data/FieldRegistry.h"
#include "game/CampaignTypes.h"
#include "game/CinemaTypes.h"
#include "game/EconomyTypes.h"
#include "game/PlayerAndSupplyTypes.h"
#include "game/managers/GameManager.h"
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
    RegisterCampaignTypes();
    Engine::Registry::Register<Scripts::Managers::GameManager>("GameManager");
}

} // namespace Project
