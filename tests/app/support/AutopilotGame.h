#pragma once
// The main scene as the executable loads it, with the autopilot at the controls, on a fresh key-value
// store of its own.
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/autopilot/Autopilot.h"
#include "debug/DebugTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/managers/LevelManager.h"

namespace AppTest {

class TempFolder {
public:
    explicit TempFolder(const std::string& name)
        : path(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

struct AutopilotGame {
    AutopilotGame() : storage("cinema-autopilot") {
        Engine::Storage::SetDataDirectory(storage.path.string());
        Engine::Storage::DeleteAll();
        Engine::Random::Seed(1);
        Engine::Screen::SetSize(540, 960);
        Project::RegisterGameTypes();
        RegisterDebugTypes();
        Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
        scene.System<Engine::Templates>().LoadScene("scenes/main.json");
    }
    ~AutopilotGame() { Engine::Input::Reset(); }
    // Plays until `done` holds or `seconds` of game time have passed; true when it held.
    template <class Done> bool PlayUntil(double seconds, Done done) {
        const double end = Engine::Time::TimeSinceStartPrecise() + seconds;
        while (Engine::Time::TimeSinceStartPrecise() < end) {
            pilot.Step(scene);
            scene.Step(1.f / 60.f);
            if (done()) return true;
        }
        return false;
    }
    int StoredLevel() const {
        return Engine::Storage::GetInt(Project::Scripts::Managers::LevelManager::PrefsLevelKey, 0);
    }

    TempFolder storage;
    Engine::Scene scene;
    App::Autopilot pilot;
};

} // namespace AppTest
