#include "game/GameTypes.h"

#include "engine/data/EngineTypes.h"

namespace Project {

void RegisterGameTypes() { Engine::RegisterEngineTypes(); }

} // namespace Project
