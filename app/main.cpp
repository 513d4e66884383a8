// The `cinema` executable: parses the command line and runs the main loop.

#include "app/AppRunner.h"
#include "app/audio/AudioOutput.h"
#include "app/balance/Balance.h"
#include "app/autopilot/Autopilot.h"
#include "app/cli/Options.h"
#include "app/cli/StartChecks.h"
#include "app/demo/DemoComponents.h"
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
#include "engine/core/WallClock.h"
#include "engine/storage/Storage.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace {

// The pieces of a game run. They live on the heap: in the browser, main returns while the frames go on.
struct Program {
    Program(const App::Options& options, std::unique_ptr<App::RecordReplay> recordReplay, const std::string& assets)
        : options(options), assets(assets), recordReplay(std::move(recordReplay)), runner(this->options),
          host(this->options, assets), inspector(host.GetScene()) {}

    App::Options options;
    std::string assets;
    std::unique_ptr<App::RecordReplay> recordReplay;
    App::AppRunner runner;
    App::SceneHost host;
    std::optional<App::Autopilot> autopilot;
    // Headless runs stay silent; the game raises its sound events all the same.
    App::AudioOutput audio;
    // Level builders see their data file changes at once; a replay plays the files it was recorded with.
    std::optional<App::HotReload> hotReload;
    App::InspectorWindow inspector;

    int Run();
};

int Program::Run() {
    App::AppHooks& hooks = runner.Hooks();
    if (options.editor && !recordReplay->Replaying()) hotReload.emplace(host);
    if (options.editor) InspectorSwitch::Open();
    hooks.start = [this](std::string& error) {
        if (!recordReplay->Start(options, error) || !host.Load(error)) return false;
        if (!options.headless && !options.benchRenderFrames) audio.Open(assets + "/audio/sounds.json");
        if (options.autopilot) autopilot.emplace();
        return true;
    };
    hooks.input = [this](const std::vector<App::WindowEvent>& events) {
        if (!recordReplay->Replaying()) host.Input(events);
    };
    hooks.step = [this](float dt) {
        if (hotReload) hotReload->Poll(dt);
        dt = recordReplay->BeforeStep(dt, host);
        if (autopilot) autopilot->Step(host.GetScene());
        host.Step(dt);
        audio.Update();
        if (!recordReplay->AfterStep(dt, host)) runner.RequestQuit();
        if (Engine::Time::TargetFrameRate() > 0) runner.SetTargetFrameRate(Engine::Time::TargetFrameRate());
    };
    hooks.collect = [this](App::RenderList& list) { host.Collect(list); };
    hooks.gameSeconds = [] { return Engine::Time::TimeSinceStartPrecise(); };
    hooks.summary = [this] { return host.Summary(); };
    // Closed, interrupted or at the end of its run: the game saves while its scene is still there.
    hooks.finish = [this](int code) {
        Engine::Application::NotifyQuitting();
        return recordReplay->Finish(code, host);
    };
    // Components that draw with the immediate-mode GUI (the value overlay, tester tools), while there are any.
    runner.AddGuiDraw(
        [] {
            try {
                Engine::GuiPass::Draw();
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("GUI pass stopped: ") + e.what());
            }
        },
        [] { return Engine::GuiPass::Count() > 0; });
    // The editor's windows, while open, and a refused reload's message.
    runner.AddGuiDraw(
        [this] {
            try {
                if (bool open = InspectorSwitch::IsOpen()) {
                    inspector.Draw(open);
                    if (!open) InspectorSwitch::Close();
                }
                if (hotReload) hotReload->DrawOverlay();
            } catch (const std::exception& e) {
                Engine::Log::Error(std::string("Editor tools stopped this frame: ") + e.what());
            }
        },
        [this] { return InspectorSwitch::IsOpen() || (hotReload && !hotReload->Error().empty()); });
    return runner.Run();
}

} // namespace

#ifdef __EMSCRIPTEN__
namespace {
Program* g_program = nullptr; // the page's running game
} // namespace

// The page calls this when it is hidden (closed, switched away from, sent to the background): the last
// moment it may save, as a closed window does.
extern "C" EMSCRIPTEN_KEEPALIVE void cinema_page_hidden() {
    Engine::Application::NotifyQuitting();
}

// For the page's tests: {"level":N,"seconds":S,"player":[x,y,z]} (the stored level count, the game clock and
// where the player stands; no "player" without one).
extern "C" EMSCRIPTEN_KEEPALIVE const char* cinema_probe() {
    static std::string text;
    char line[160];
    std::snprintf(line, sizeof line, "{\"level\":%d,\"seconds\":%.3f", Engine::Storage::GetInt("Level", 0),
                  Engine::Time::TimeSinceStartPrecise());
    text = line;
    if (g_program)
        if (Engine::SceneObject* player = g_program->host.GetScene().FindWithTag("Player")) {
            const auto p = player->GetTransform().Position();
            std::snprintf(line, sizeof line, ",\"player\":[%.3f,%.3f,%.3f]", p.x, p.y, p.z);
            text += line;
        }
    return (text += "}").c_str();
}
#endif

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
    auto recordReplay = std::make_unique<App::RecordReplay>();
    if (std::string error; !recordReplay->Prepare(options, error)) {
        std::fprintf(stderr, "cinema: %s\n", error.c_str());
        return 2;
    }
    if (!options.scenePath.empty() && !std::filesystem::is_regular_file(options.scenePath)) {
        std::fprintf(stderr, "cinema: --scene '%s': no such file\n", options.scenePath.c_str());
        return 2;
    }
    if (options.seed) Engine::Random::Seed(*options.seed);
    if (options.now) Engine::WallClock::Set(*options.now);
    if (options.balanceSeeds)
        return App::RunBalance(*options.balanceSeeds, options.balanceCsvPath, options.balancePlotPath,
                               App::ResolveAssetsDir(options, CINEMA_ASSETS_DIR));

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
    auto program = std::make_unique<Program>(options, std::move(recordReplay), assets);
    const int code = program->Run();
#ifdef __EMSCRIPTEN__
    g_program = program.release(); // the page's frames go on with it
#endif
    return code;
}
