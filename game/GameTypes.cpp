#include "game/GameTypes.h"

#include "engine/data/FieldRegistry.h"
#include "game/managers/GameManager.h"
#include "toolkit/ToolkitTypes.h"

namespace Project {

void RegisterGameTypes() {
    Toolkit::RegisterToolkitTypes();
    Engine::Registry::Register<Scripts::Managers::GameManager>("GameManager");
}

} // namespace Project
