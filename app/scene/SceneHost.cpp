#include "app/scene/SceneHost.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "app/replay/StateDigest.h"
#include "app/scene/SceneCollector.h"
#include "debug/DebugManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/DataFile.h"
#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Startup.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/managers/LevelCheckpoint.h"
#include "game/progress/AwayEarnings.h"

namespace App {

namespace {

// The tester tools hang under the object that holds the debug menu.
void RemoveTesterTools(Engine::Scene& scene) {
    for (DebugManager* menu : scene.FindObjectsOfType<DebugManager>(true))
        scene.DestroyImmediate(menu->GetSceneObject());
}

} // namespace

SceneHost::SceneHost(const Options& options, std::string assetsDir)
    : _scenePath(options.scenePath), _shadows(options.shadows), _tester(options.tester) {
    Engine::Resources::SetRoot(assetsDir);
    Engine::Storage::SetDataDirectory(options.ResolvedDataDir());
    if (options.editor) Engine::Application::SetEditor(true);
    SetViewport(options.windowSize);
    Project::RegisterGameTypes();
    Engine::Time::SetTimeScale(options.timeScale);
}

bool SceneHost::Load(std::string& error) {
    auto build = [path = _scenePath, tester = _tester](Engine::Scene& scene) {
        auto& templates = scene.System<Engine::Templates>();
        if (path.empty()) {
            // The game's main scene; the engine demo until the game's content is there.
            const bool hasMain = std::filesystem::exists(Engine::Resources::Root() / MainScene);
            templates.LoadScene(hasMain ? MainScene : DemoScene);
        } else {
            templates.AllowFolder(std::filesystem::path(path).parent_path().empty()
                                      ? "."
                                      : std::filesystem::path(path).parent_path());
            templates.InstantiateScene(templates.LoadFromText(path, Engine::ReadDataFile(path, path)));
        }
        if (!tester) RemoveTesterTools(scene);
    };
    try {
        Engine::Startup::Run();
        build(_scene);
    } catch (const Engine::LoadError& e) {
        error = e.what();
        return false;
    }
    // Reloads (F1) build the same file again; it loaded once, so a failure now is only logged.
    _scene.RegisterScene(0, [build, this](Engine::Scene& scene) {
        // The old objects are gone by now, so nothing holds the old settings any more.
        if (std::exchange(_rereadSettings, false)) Engine::Resources::Reset();
        try {
            build(scene);
        } catch (const Engine::LoadError& e) {
            Engine::Log::Error(e.what());
        }
    });
    return true;
}

void SceneHost::ReloadFromDisk() {
    // Loaded files are cached as prototypes; without them the next load reads the files again.
    for (const auto& prototype : _scene.System<Engine::Templates>().Container().Children()) _scene.Destroy(*prototype);
    _rereadSettings = true;
    _scene.LoadScene(0);
}

std::string SceneHost::SceneFile() const {
    if (!_scenePath.empty()) return std::filesystem::absolute(_scenePath).string();
    return std::filesystem::exists(Engine::Resources::Root() / MainScene) ? MainScene : DemoScene;
}

void SceneHost::Input(const std::vector<WindowEvent>& events) {
    const float height = static_cast<float>(_viewport.y);
    for (const WindowEvent& e : events) {
        if (e.type == WindowEventType::FocusLost || e.type == WindowEventType::FocusGained) {
            Engine::Application::SetFocused(e.type == WindowEventType::FocusGained);
            continue;
        }
        if (e.overGui) continue; // the debug GUI took it
        // The window counts y down from the top, the engine up from the bottom; the mouse is pointer 0.
        const Engine::Vec2 p(e.position.x, height - e.position.y);
        const int id = e.pointerId == WindowEvent::MousePointer ? 0 : e.pointerId + 1;
        switch (e.type) {
        case WindowEventType::PointerDown: Engine::Input::PointerDown(p, id); break;
        case WindowEventType::PointerMove: Engine::Input::PointerMove(p, id); break;
        case WindowEventType::PointerUp: Engine::Input::PointerUp(p, id); break;
        case WindowEventType::KeyDown: Engine::Input::KeyDown(e.key); break;
        default: break;
        }
    }
}

void SceneHost::SetViewport(glm::ivec2 viewport) {
    _viewport = viewport;
    Engine::Screen::SetSize(viewport.x, viewport.y);
}

void SceneHost::Step(float realDelta) {
    _scene.Step(realDelta);
}

void SceneHost::Collect(RenderList& list) {
    SetViewport(list.viewport);
    CollectScene(_scene, list);
    // The command line overrides the stored setting, which a settings screen may change at any time.
    list.shadows = _shadows ? *_shadows : Engine::RenderSettings::Shadows();
}

std::string SceneHost::Summary() {
    // Two runs that end in the same state print the same digest.
    const size_t objects = CaptureState(_scene).size();
    const uint64_t digest = StateDigest(_scene);
    std::ostringstream out;
    out << "scene: " << (_scenePath.empty() ? "default" : _scenePath) << ", " << objects << " objects, "
        << _scene.Routines().RunningCount() << " routines running, stored level count ";
    // What the file holds: after a failed write the count in play is not the stored one.
    const auto onDisk = Engine::Storage::OnDisk();
    const auto stored = onDisk.find("Level");
    out << (stored == onDisk.end() ? 0 : stored->second);
    if (const std::string why = Engine::Storage::NotSavedBecause(); !why.empty()) {
        const int32_t inPlay = Engine::Storage::GetInt("Level", 0);
        if (stored == onDisk.end() || stored->second != inPlay)
            out << " (" << inPlay << " not stored: " << why << ")";
    }
    out << "\nstate digest: " << std::hex << digest;
    // Whether the level picked up where an earlier run left it.
    if (auto* checkpoint = _scene.FindObjectOfType<Project::Scripts::Managers::LevelCheckpoint>())
        if (!checkpoint->ResumeReport().empty()) out << "\n" << checkpoint->ResumeReport();
    if (auto* away = _scene.FindObjectOfType<Project::Scripts::Progress::AwayEarnings>())
        if (!away->Report().empty()) out << "\n" << away->Report();
    return out.str();
}

} // namespace App
