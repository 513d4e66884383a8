#include "game/GameTypes.h"

#include "engine/data/FieldRegistry.h"
#include "engine/scene/Startup.h"
#include "game/CinemaTypes.h"
#include "game/EconomyTypes.h"
#include "game/PlayerAndSupplyTypes.h"
#include "game/core/BootStrapper.h"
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
    Engine::Registry::Register<Scripts::Managers::GameManager>("GameManager");
    Engine::Startup::Register(&Scripts::Utils::BootStrapper::Execute);
}

} // namespace Project
