#include "app/scene/SceneHost.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/scene/SceneCollector.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"

namespace App {

SceneHost::SceneHost(const Options& options, std::string assetsDir)
    : _scenePath(options.scenePath), _viewport(options.windowSize), _shadows(options.shadows) {
    Engine::Resources::SetRoot(assetsDir);
    Engine::Storage::SetDataDirectory(options.ResolvedDataDir());
    if (options.editor) Engine::Application::SetEditor(true);
    Engine::Screen::SetSize(_viewport.x, _viewport.y);
    Project::RegisterGameTypes();
    Engine::Time::SetTimeScale(options.timeScale);
}

bool SceneHost::Load(std::string& error) {
    auto build = [path = _scenePath](Engine::Scene& scene) {
        auto& templates = scene.System<Engine::Templates>();
        if (path.empty()) {
            // The game's main scene; the engine demo until the game's content is there.
            const bool hasMain = std::filesystem::exists(Engine::Resources::Root() / MainScene);
            templates.LoadScene(hasMain ? MainScene : DemoScene);
            return;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) throw Engine::LoadError(path + ": the file can't be read");
        std::stringstream text;
        text << in.rdbuf();
        templates.InstantiateScene(templates.LoadFromText(path, text.str()));
    };
    try {
        build(_scene);
    } catch (const Engine::LoadError& e) {
        error = e.what();
        return false;
    }
    // Reloads (F1) build the same file again; it loaded once, so a failure now is only logged.
    _scene.RegisterScene(0, [build](Engine::Scene& scene) {
        try {
            build(scene);
        } catch (const Engine::LoadError& e) {
            Engine::Log::Error(e.what());
        }
    });
    return true;
}

void SceneHost::Input(const std::vector<InputEvent>& events) {
    const float height = static_cast<float>(_viewport.y);
    for (const InputEvent& e : events) {
        if (e.overGui) continue; // the debug GUI took it
        // The window counts y down from the top, the engine up from the bottom; the mouse is pointer 0.
        const Engine::Vec2 p(e.position.x, height - e.position.y);
        const int id = e.pointerId == InputEvent::MousePointer ? 0 : e.pointerId + 1;
        switch (e.type) {
        case InputEventType::PointerDown: Engine::Input::PointerDown(p, id); break;
        case InputEventType::PointerMove: Engine::Input::PointerMove(p, id); break;
        case InputEventType::PointerUp: Engine::Input::PointerUp(p, id); break;
        case InputEventType::KeyDown: Engine::Input::KeyDown(e.key); break;
        }
    }
}

void SceneHost::Step(float realDelta) {
    Engine::Screen::SetSize(_viewport.x, _viewport.y);
    _scene.Step(realDelta);
}

void SceneHost::Collect(RenderList& list) {
    _viewport = list.viewport;
    CollectScene(_scene, list);
    // The command line overrides the stored setting, which a settings screen may change at any time.
    list.shadows = _shadows ? *_shadows : Engine::RenderSettings::Shadows();
}

std::string SceneHost::Summary() {
    // The digest folds every object's name, active flag and placement (to 0.1 mm), so two runs that end
    // in the same state print the same digest.
    size_t objects = 0;
    uint64_t digest = 1469598103934665603ull;
    auto fold = [&digest](uint64_t v) { digest = (digest ^ v) * 1099511628211ull; };
    std::vector<const Engine::SceneObject*> stack;
    for (auto it = _scene.Roots().rbegin(); it != _scene.Roots().rend(); ++it)
        if (!((*it)->Flags() & Engine::HideInHierarchy)) stack.push_back(it->get());
    while (!stack.empty()) {
        const Engine::SceneObject* o = stack.back();
        stack.pop_back();
        ++objects;
        fold(std::hash<std::string>{}(o->Name()));
        fold(o->ActiveInHierarchy());
        const Engine::Vec3 p = o->GetTransform().Position();
        for (float c : {p.x, p.y, p.z}) fold(static_cast<uint64_t>(static_cast<int64_t>(std::lround(c * 1e4f))));
        for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(it->get());
    }
    std::ostringstream out;
    out << "scene: " << (_scenePath.empty() ? "default" : _scenePath) << ", " << objects << " objects, "
        << _scene.Routines().RunningCount() << " routines running, stored level count "
        << Engine::Storage::GetInt("Level", 0) << "\nstate digest: " << std::hex << digest;
    return out.str();
}

} // namespace App
