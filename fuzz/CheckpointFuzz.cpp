// libFuzzer target: any bytes as a level's checkpoint, read by the shipped main scene as a start of the game
// reads it. The scene is loaded once; each input is put in place and a fresh level is resumed from it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "debug/DebugTypes.h"
#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/managers/LevelManager.h"

using Project::Scripts::Managers::LevelCheckpoint;
using Project::Scripts::Managers::LevelManager;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::Scene* scene = [] {
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
        Engine::Storage::SetDataDirectory((std::filesystem::temp_directory_path() /
                                           ("cinema-checkpoint-fuzz-" + std::to_string(::getpid())))
                                              .string());
        Engine::Storage::DeleteAll();
        auto* s = new Engine::Scene();
        Engine::Log::Capture quiet;
        s->System<Engine::Templates>().LoadScene("scenes/main.json");
        s->Run(0.1f, 1.f / 60.f);
        return s;
    }();
    Engine::Log::Capture quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // A checkpoint is read by the first level a checkpoint component sees: a new component, a new level.
    if (auto* old = scene->FindObjectOfType<LevelCheckpoint>()) scene->Destroy(*old);
    scene->Step(1.f / 60.f);
    // The level the input names is played, when there is one of that name, so its zones and parts are
    // the ones restored: with no completed levels stored, the next pass starts again from the first level.
    LevelManager& levels = *scene->FindObjectOfType<LevelManager>();
    std::string wanted;
    try {
        const auto j = Engine::ParseData("checkpoint", text);
        if (j.is_object() && j.contains("level") && j["level"].is_string())
            wanted = j["level"].get<std::string>();
    } catch (const std::exception&) {
    }
    Engine::Storage::SetInt(LevelManager::PrefsLevelKey, 0);
    for (int step = 0; step < 2 * static_cast<int>(levels.levels.size()) && !wanted.empty() &&
                       levels.GetCurrentLevelObject()->Name() != wanted;
         ++step) {
        levels.NextLevel();
        scene->Step(1.f / 60.f);
    }
    Engine::Storage::WriteDocument(LevelCheckpoint::DocumentName, text);
    auto& checkpoint = levels.GetSceneObject().AddComponent<LevelCheckpoint>();
    levels.ReplayLevel();
    for (int frame = 0; frame < 3; ++frame)
        scene->Step(1.f / 60.f);
    if (checkpoint.ResumeReport().empty()) __builtin_trap(); // every start says whether it resumed
    return 0;
}
