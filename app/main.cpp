// The `cinema` executable: parses the command line and runs the main loop.

#include "app/AppRunner.h"
#include "app/audio/AudioOutput.h"
#include "app/balance/Balance.h"
#include "app/autopilot/Autopilot.h"
#include "app/cli/Options.h"
#include "app/cli/StartChecks.h"
#include "app/demo/DemoComponents.h"
#include "app/demo/DemoScene.h"
#include "app/editor/HotReload.h"
#include "app/editor/InspectorWindow.h"
#include "app/replay/RecordReplay.h"
#include "app/scene/SceneHost.h"
#include "debug/DebugTypes.h"
#include "debug/InspectorSwitch.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gui/GuiPass.h"
#include "engine/storage/Application.h"
#include "engine/core/Time.h"
#include "engine/storage/Storage.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    App::ParseResult parsed = App::ParseOptions(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.message.c_str());
        if (parsed.showUsage)
            std::fprintf(stderr, "%s", App::Usage().c_str());
        else
            std::fprintf(stderr, "Try 'cinema --help'.\n");
        return parsed.exitCode;
    }
    App::Options options = *parsed.options;
    if (options.help) {
        std::printf("%s", App::Usage().c_str());
        return 0;
    }
    App::RecordReplay recordReplay;
    if (std::string error; !recordReplay.Prepare(options, error)) {
        std::fprintf(stderr, "cinema: %s\n", error.c_str());
        return 2;
    }
    if (!options.scenePath.empty() && !std::filesystem::is_regular_file(options.scenePath)) {
        std::fprintf(stderr, "cinema: --scene '%s': no such file\n", options.scenePath.c_str());
        return 2;
    }
    if (options.seed) Engine::Random::Seed(*options.seed);
    if (options.balanceSeeds)
        return App::RunBalance(*options.balanceSeeds, options.balanceCsvPath, options.balancePlotPath,
                               CINEMA_ASSETS_DIR);

    App::AppRunner runner(options);
    App::AppHooks& hooks = runner.Hooks();
    if (options.benchRenderFrames && options.scenePath.empty()) {
        // Without --scene the render benchmark draws a fixed hand-built frame, the same on every machine;
        // with it, the scene's own frames (stepped at 1/60 s).
        static App::DemoScene demo(true);
        hooks.step = [&](float dt) { demo.Step(dt * runner.TimeScale()); };
        hooks.collect = [&](App::RenderList& list) { demo.Collect(list); };
        return runner.Run();
    }

    const std::string assets = App::ResolveAssetsDir(options, CINEMA_ASSETS_DIR);
    if (!std::filesystem::is_directory(assets)) {
        std::fprintf(stderr, "cinema: --assets '%s': no such folder\n", assets.c_str());
        return 2;
    }
    if (!options.dataDir.empty())
        if (const std::string problem = App::DataDirProblem(options.dataDir); !problem.empty()) {
            std::fprintf(stderr, "cinema: --data-dir %s\n", problem.c_str());
            return 2;
        }
    Engine::Storage::SetDataDirectory(options.ResolvedDataDir());
    if (const std::string problem = Engine::Storage::Lock(); !problem.empty()) {
        std::fprintf(stderr, "cinema: %s\n", problem.c_str());
        return 2;
    }
    if (const std::string problem = Engine::Storage::ReadProblem(); !problem.empty()) {
        std::fprintf(stderr, "cinema: %s\n", problem.c_str());
        return 2;
    }

    App::RegisterDemoTypes();
    RegisterDebugTypes();
    App::SceneHost host(options, assets);
    std::optional<App::Autopilot> autopilot;
    // Headless runs stay silent; the game raises its sound events all the same.
    App::AudioOutput audio;
    // Level builders see their data file changes at once; a replay plays the files it was recorded with.
    std::optional<App::HotReload> hotReload;
    if (options.editor && !recordReplay.Replaying()) hotReload.emplace(host);
    App::InspectorWindow inspector(host.GetScene());
    if (options.editor) InspectorSwitch::Open();
    hooks.start = [&](std::string& error) {
        if (!recordReplay.Start(options, error) || !host.Load(error)) return false;
        if (!options.headless && !options.benchRenderFrames) audio.Open(assets + "/audio/sounds.json");
        if (options.autopilot) autopilot.emplace();
        return true;
    };
    hooks.input = [&](const std::vector<App::InputEvent>& events) {
        if (!recordReplay.Replaying()) host.Input(events);
    };
    hooks.step = [&](float dt) {
        if (hotReload) hotReload->Poll(dt);
        dt = recordReplay.BeforeStep(dt, host);
        if (autopilot) autopilot->Step(host.GetScene());
        host.Step(dt);
        audio.Update();
        if (!recordReplay.AfterStep(dt, host)) runner.RequestQuit();
        if (Engine::Time::TargetFrameRate() > 0) runner.SetTargetFrameRate(Engine::Time::TargetFrameRate());
    };
    hooks.collect = [&](App::RenderList& list) { host.Collect(list); };
    hooks.gameSeconds = [] { return Engine::Time::TimeSinceStartPrecise(); };
    hooks.summary = [&] { return host.Summary(); };
    // Components that draw with the immediate-mode GUI (the value overlay, tester tools).
    runner.AddGuiDraw([] {
        try {
            Engine::GuiPass::Draw();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("GUI pass stopped: ") + e.what());
        }
    });
    runner.AddGuiDraw([&] {
        try {
            if (bool open = InspectorSwitch::IsOpen()) {
                inspector.Draw(open);
                if (!open) InspectorSwitch::Close();
            }
            if (hotReload) hotReload->DrawOverlay();
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Editor tools stopped this frame: ") + e.what());
        }
    });
    const int code = runner.Run();
    // Closed, interrupted or at the end of its run: the game saves while its scene is still there.
    Engine::Application::NotifyQuitting();
    return recordReplay.Finish(code, host);
}
