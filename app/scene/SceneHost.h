#pragma once
// The game's scene inside the executable: loads the main scene, feeds it the window's input, steps it and
// describes each frame for the renderer.
#include <optional>
#include <string>
#include <vector>

#include "app/cli/Options.h"
#include "app/platform/WindowEvent.h"
#include "app/render/RenderList.h"
#include "engine/scene/Scene.h"

namespace App {

class SceneHost {
public:
    // The assets folder holds scenes/, levels/, templates/, settings/ and names/.
    SceneHost(const Options& options, std::string assetsDir);

    // Loads the scene file (--scene, or the game's main scene) as build index 0. False with `error` set
    // when the file is malformed or missing; nothing of it is then in the scene.
    bool Load(std::string& error);

    // Reads every data file anew (templates, levels, settings) and rebuilds the scene at the end of the
    // next step; the level manager then starts the current level again from the stored count.
    void ReloadFromDisk();
    // The scene file the host loads, as the templates loader takes it.
    std::string SceneFile() const;

    void Input(const std::vector<WindowEvent>& events);
    void Step(float realDelta);
    void Collect(RenderList& list);
    std::string Summary();
    Engine::Scene& GetScene() { return _scene; }
    // The screen size the next steps use (the drawable size of the last collected frame). The host owns
    // Engine::Screen: it sets it here and nowhere else in the program (the balance runner has its own).
    glm::ivec2 Viewport() const { return _viewport; }
    void SetViewport(glm::ivec2 viewport);

    static constexpr const char* MainScene = "scenes/main.json";
    static constexpr const char* DemoScene = "scenes/demo.json";

private:
    std::string _scenePath;
    bool _rereadSettings = false;
    glm::ivec2 _viewport;
    std::optional<Engine::ShadowQuality> _shadows; // from the command line; empty: the stored setting
    bool _tester;                                  // keep the tester tools of the scene file
    Engine::Scene _scene;
};

} // namespace App
