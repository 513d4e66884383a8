// libFuzzer target: any bytes as a scene or template file. A refusal is a LoadError; anything else that
// escapes, a crash, a hang or unbounded memory is a finding.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        Project::RegisterGameTypes();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR); // templates and settings the input names
        return true;
    }();
    (void)ready;
    Engine::Scene scene;
    auto& templates = scene.System<Engine::Templates>();
    try {
        templates.InstantiateScene(templates.LoadFromText("fuzz.json", std::string(reinterpret_cast<const char*>(data), size)));
    } catch (const Engine::LoadError&) {
    }
    return 0;
}
