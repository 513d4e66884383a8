#include "game/GameTypes.h"

#include "toolkit/ToolkitTypes.h"

namespace Project {

void RegisterGameTypes() { Toolkit::RegisterToolkitTypes(); }

} // namespace Project
