// The `cinema` executable: parses the command line and runs the main loop.

#include "app/AppRunner.h"
#include "app/cli/Options.h"
#include "app/demo/DemoScene.h"

#include "engine/core/Random.h"

#include <cstdio>
#include <filesystem>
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
    const App::Options& options = *parsed.options;
    if (options.help) {
        std::printf("%s", App::Usage().c_str());
        return 0;
    }
    if (!options.scenePath.empty() && !std::filesystem::is_regular_file(options.scenePath)) {
        std::fprintf(stderr, "cinema: --scene '%s': no such file\n", options.scenePath.c_str());
        return 2;
    }
    if (options.seed) Engine::Random::Seed(*options.seed);

    App::AppRunner runner(options);
    // Until the engine's scene is wired in, a hand-built frame shows what the renderer draws.
    App::DemoScene demo(options.benchRenderFrames.has_value());
    App::AppHooks& hooks = runner.Hooks();
    hooks.step = [&](float dt) { demo.Step(dt * runner.TimeScale()); };
    hooks.collect = [&](App::RenderList& list) { demo.Collect(list); };
    hooks.summary = [&] { return std::string("scene: demo (no scene loaded)"); };
    return runner.Run();
}
