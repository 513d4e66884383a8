#pragma once
// Command-line options of the `cinema` executable.

#include <glm/glm.hpp>

#include "engine/render/RenderSettings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct Options {
    bool help = false;
    bool headless = false;
    bool editor = false; // development mode: Application::IsEditor()
    bool autopilot = false; // the game plays itself through the joystick and buttons
    // The tester tools (frame-rate label, debug menu, restart and level keys): a player's game starts
    // without them; --tester, --editor and the debug build show them.
#ifdef NDEBUG
    bool tester = false;
#else
    bool tester = true;
#endif
    std::optional<double> seconds; // stop after this much game time
    std::optional<int64_t> frames; // stop after this many frames
    std::optional<uint64_t> seed;  // seeds the shared random source
    std::string scenePath;         // empty: the default scene
    std::string dataDir;           // empty: the per-user data folder
    glm::ivec2 windowSize{540, 960};
    std::string screenshotPath; // empty: none
    float timeScale = 1.f;
    std::optional<int> benchRenderFrames; // render benchmark instead of a game run
    // Multisampling of the 3D scene. Off by default: on a phone's dense screen the stair steps hardly
    // show, while multisampling doubles the cost of a frame on the slower (and software) renderers.
    int msaaSamples = 0;
    std::string recordPath; // empty: the run is not recorded
    std::string replayPath; // empty: a normal run
    bool watch = false;     // replay in a window
    std::optional<int> balanceSeeds;      // the balance report over this many seeds instead of a game run
    std::string balanceCsvPath;           // --csv: the report's rows
    std::string balancePlotPath;          // --plot: the report's curve
    std::string assetsDir;                // empty: the installed or built-in assets folder

    // The longest run --seconds and --frames accept: far beyond any soak test, well before the game
    // clock loses the precision to reach the limit.
    static constexpr double MaxSeconds = 1e8;
    static constexpr int64_t MaxFrames = 6'000'000'000;
    static constexpr float MaxTimeScale = 100.f;
    std::optional<Engine::ShadowQuality> shadows; // empty: the stored setting

    // The folder for the key-value store and save files: --data-dir, else $XDG_DATA_HOME/cinema,
    // else ~/.local/share/cinema.
    std::string ResolvedDataDir() const;
};

struct ParseResult {
    std::optional<Options> options; // set when the program should run (or print the help)
    std::string message;            // the error text when options is empty
    int exitCode = 0;               // for errors: 2
    bool showUsage = false;         // print the usage after the message
};

ParseResult ParseOptions(const std::vector<std::string>& args); // args without the program name
std::string Usage();

} // namespace App
