/*
 * Makes the debug panel's components known to the registry, each paired with the string it is
 * registered under. The engine's own registration runs before them, and a flag local to the
 * function turns repeated calls into no-ops.
 */
#include "debug/DebugTypes.h"

#include "debug/BuildManager.h"
#include "debug/DebugLevelName.h"
#include "debug/DebugManager.h"
#include "debug/FPSCounter.h"
#include "debug/InspectorSwitch.h"
#include "debug/RuntimeEditor.h"
#include "debug/SelectGizmos.h"
#include "engine/EngineTypes.h"

void RegisterDebugTypes() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a call arriving while registration is still running returns
    // at once.
    done = true;
    Engine::RegisterEngineTypes();
    Engine::Registry::Register<DebugManager>("DebugManager");
    Engine::Registry::Register<Project::Scripts::EditorUtils::RuntimeEditor>("RuntimeEditor");
    Engine::Registry::Register<Project::Scripts::Utils::SelectGizmos>("SelectGizmos");
    Engine::Registry::Register<Toolkit::FPSCounter>("FPSCounter");
    Engine::Registry::Register<BuildManager>("BuildManager");
    Engine::Registry::Register<InspectorSwitch>("InspectorSwitch");
    Engine::Registry::Register<DebugLevelName>("DebugLevelName");
}
