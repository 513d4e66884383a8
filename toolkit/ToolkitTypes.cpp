/*
 * Enters the Toolkit's components, settings asset and input types in the engine's field registry,
 * the first three under fixed names.
 */
#include "toolkit/ToolkitTypes.h"

#include "engine/EngineTypes.h"
#include "engine/data/FieldRegistry.h"
#include "toolkit/gui/GUIDebugSettings.h"
#include "toolkit/gui/GUIDebugger.h"
#include "toolkit/input/InputTypes.h"
#include "toolkit/pooling/PoolingManager.h"

namespace Toolkit {

void RegisterToolkitTypes() {
    static bool done = false;
    if (done) return;
    // Set before registering, so a call made during registration returns at once.
    done = true;
    Engine::RegisterEngineTypes();
    Engine::Registry::Register<PoolingManager>("PoolingManager");
    Engine::Registry::Register<GUIDebugger>("GUIDebugger");
    Engine::Registry::Register<GUIDebugSettings>("GUIDebugSettings");
    RegisterInputTypes();
}

} // namespace Toolkit
