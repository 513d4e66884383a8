#pragma once
// The main loop of the executable. It knows nothing of the game: the scene plugs in through AppHooks.
//
// Per frame: input (window only) -> hooks.input -> hooks.step(dt) -> hooks.collect(list) -> render
// -> ImGui pass (window only) -> present. The shown window and the render benchmark run the same frame
// (Frame); in the browser it is the page's animation-frame callback, and Run() returns at once.
// Headless: no window; dt is a fixed 1/60 s and frames run as fast as possible; only the last frame
// is collected and rendered, off-screen, when a screenshot is asked for.

#include "app/cli/Options.h"
#include "app/platform/WindowEvent.h"
#include "app/render/ImGuiLayer.h"
#include "app/render/RenderList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace App {

struct AppHooks {
    // Runs once the window (or the headless run) is ready, before the first step: loads the game. False
    // with `error` set ends the run with exit code 2.
    std::function<bool(std::string& error)> start;
    // Advances the game by one frame; dt is real (unscaled) seconds. The time scale is the game's to
    // apply (see AppRunner::TimeScale()).
    std::function<void(float dt)> step;
    // Fills the frame to draw; list.viewport is already set to the drawable size.
    std::function<void(RenderList&)> collect;
    // The frame's pointer and key events, before step.
    std::function<void(const std::vector<WindowEvent>&)> input;
    // Game seconds so far, when the game keeps its own clock; otherwise the runner sums dt x time scale.
    std::function<double()> gameSeconds;
    // Extra lines for the end-of-run summary (what the loaded scene reports).
    std::function<std::string()> summary;
    // Runs once the run has ended, with its exit code; returns the program's exit code. In the browser the
    // run ends long after main has returned, so what follows the run belongs here.
    std::function<int(int code)> finish;
};

struct RunStats {
    int64_t frames = 0;
    double gameSeconds = 0.0;
    double wallSeconds = 0.0;
};

class AppRunner {
public:
    static constexpr float HeadlessDelta = 1.f / 60.f;

    explicit AppRunner(Options options);
    ~AppRunner();

    AppHooks& Hooks() { return _hooks; }
    const Options& GetOptions() const { return _options; }
    float TimeScale() const { return _options.timeScale; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }

    // Draw callbacks of the ImGui pass, run in the order added in the frames where `shows` is true; the
    // pass is drawn only in frames where one of them is. May be added before Run().
    int AddGuiDraw(std::function<void()> draw, std::function<bool()> shows);
    void RemoveGuiDraw(int id);

    // Ends the run after the current frame.
    void RequestQuit() { _quit = true; }

    // Runs until closed, quit or a --frames/--seconds limit; returns the process exit code (hooks.finish's).
    int Run();
    const RunStats& Stats() const { return _stats; }
    // "cinema: 600 frames, 10.00 game seconds, 0.41 wall seconds" and the scene's lines.
    std::string Summary() const;

private:
    struct Loop; // what a windowed run keeps between frames; on the heap, as the browser's frames outlive main

    int RunHeadless();
    int RunWindowed();
    int RunBench(int frames);
    // One frame of a window: events, a game step, the scene and the GUI drawn, presented. False once the
    // run is over (the window closed, quit, a limit reached).
    bool Frame(Loop& loop);
    int EndWindowed(Loop& loop);
    int Finish(int code);
    static void BrowserFrame(void* runner);
    bool LimitReached() const;
    void AdvanceClock(float dt);
    bool Start();

    Options _options;
    AppHooks _hooks;
    std::vector<ImGuiLayer::Entry> _guiDraws;
    int _nextGuiId = 1;
    int _targetFrameRate = 60;
    bool _quit = false;
    RunStats _stats;
    double _ownGameSeconds = 0.0;
    std::unique_ptr<Loop> _browserLoop;
};

} // namespace App
