/*
 * Drives a run in one of three modes chosen by Run: a fixed-step loop without a shown window, a
 * paced loop in a window, or a render benchmark. The last two share Frame, which polls events,
 * steps the game, collects a render list, draws and presents it; what lasts between frames sits in
 * a Loop. Graphics are opened before the start hook, and the hook must succeed before the first
 * step. In the browser the window's Loop moves to _browserLoop, and BrowserFrame then does both
 * the stepping and the ending that the desktop does inside Run.
 */
#include "app/AppRunner.h"

#include "app/platform/Screenshot.h"
#include "app/platform/Window.h"
#include "app/render/FrameTimes.h"
#include "app/render/Gl.h"
#include "app/render/ImGuiLayer.h"
#include "app/render/Renderer.h"
#include "app/render/ShadowCost.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace App {
namespace {

// A signal handler may do little more than write a flag of this type, and it gets no context
// pointer, hence the global. LimitReached polls it between frames, so the frame in progress is
// completed first.
volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
    g_interrupted = 1;
}

using Clock = std::chrono::steady_clock;
// Measured on the steady clock, so a change of the system time during a run can't bend a duration
// or make it negative.
double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// Only a hidden window with a screenshot path ends up with direct = false.
RendererOptions RenderOptionsFrom(const Options& options, bool shownWindow) {
    RendererOptions r;
    r.samples = options.msaaSamples;
    // A shown window's screenshot reads what it shows; any other is read from the renderer's target
    // after the last swap, which leaves a window's back buffer undefined.
    r.direct = shownWindow || options.screenshotPath.empty();
    return r;
}

std::string NoDisplayMessage(const std::string& reason) {
    return "cinema: no display (" + reason + "); run without a window with --headless";
}

// Window, renderer and GUI pass, torn down in reverse order while the context is still alive.
struct Graphics {
    enum class Use { Shown, OffScreen };
    // RunWindowed tells the two failures apart: NoWindow gives the no-display message and exit
    // code 2, NoRenderer the plain error and exit code 1. A GUI pass that can't start counts as
    // NoRenderer.
    enum class Opened { Ready, NoWindow, NoRenderer };

    Window window;
    Renderer renderer;
    ImGuiLayer gui;

    // The one set-up of every run that draws: a shown window with the GUI pass (played or benchmarked), or
    // a hidden one without it for an off-screen screenshot.
    Opened Open(const Options& options, Use use, std::string& error) {
        const bool hidden = use == Use::OffScreen;
        WindowConfig config;
        config.size = options.windowSize;
        config.hidden = hidden;
        config.vsync = !hidden;
        config.offscreenWithoutDisplay = hidden;
        if (!window.Open(config, error)) return Opened::NoWindow;
        std::vector<std::string> warnings;
        if (!renderer.Init(RenderOptionsFrom(options, use == Use::Shown), error, warnings)) return Opened::NoRenderer;
        for (const auto& w : warnings)
            std::fprintf(stderr, "cinema: %s\n", w.c_str());
        // Needs the handle and GL context of the window, so it can't come before window.Open.
        if (!hidden && !gui.Init(window.Handle(), window.GlContext(), FontAtlas::DefaultRegularPath(), error))
            return Opened::NoRenderer;
        renderer.WarmUp(window.DrawableSize());
        return Opened::Ready;
    }

    // The renderer's last frame; with `shown`, the window's own pixels of the frame it presented last.
    bool WriteScreenshot(const std::string& path, bool shown = false) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        std::string error;
        if (shown) {
            // Blocks until the GL has carried out every command issued so far, so the last frame
            // is complete when its pixels are read.
            glFinish();
            glm::ivec2 size{0};
            if (!window.ReadShown(pixels, size, error)) {
                std::fprintf(stderr, "cinema: no screenshot: %s\n", error.c_str());
                return false;
            }
            w = size.x;
            h = size.y;
        } else {
            pixels = renderer.ReadPixels(w, h);
        }
        if (!WritePng(path, w, h, pixels, error)) {
            std::fprintf(stderr, "cinema: %s\n", error.c_str());
            return false;
        }
        return true;
    }
};

} // namespace

struct AppRunner::Loop {
    Graphics graphics;
    std::vector<WindowEvent> events;
    RenderList list;
    // Set at the end of the first completed Frame. Until then Frame steps by the nominal frame
    // time, and EndWindowed has no picture to save.
    bool rendered = false;
    // The benchmark steps by the headless delta, keeps events from the game and waits for each frame.
    bool benchmark = false;
    // All three are set after the start hook, so loading counts neither as wall time nor as a late
    // frame. frameStart is when the latest step was timed, deadline when the next desktop frame is
    // due.
    Clock::time_point start, frameStart, deadline;
    // The browser's own frame timer: time between frames and the work within one.
    FrameTimes intervals, work;
    Clock::time_point lastBrowserFrame;
};


AppRunner::AppRunner(Options options) : _options(std::move(options)) {}
// Defined here, where Loop is a complete type, because destroying the unique_ptr to it needs the
// full definition.
AppRunner::~AppRunner() = default;

// Ids count up from 1 and aren't handed out again after a removal, so an old id can't remove a
// newer entry.
int AppRunner::AddGuiDraw(std::function<void()> draw, std::function<bool()> shows) {
    _guiDraws.push_back({_nextGuiId, std::move(shows), std::move(draw)});
    return _nextGuiId++;
}

// An unknown id removes nothing, and the entries left keep their drawing order.
void AppRunner::RemoveGuiDraw(int id) {
    std::erase_if(_guiDraws, [id](const auto& d) { return d.id == id; });
}

// Must follow the step hook, so that a game with its own clock reports a time that includes this
// frame. Without that hook, 600 headless frames at time scale 2 come to 600 / 60 * 2 = 20 game
// seconds.
void AppRunner::AdvanceClock(float dt) {
    ++_stats.frames;
    _ownGameSeconds += static_cast<double>(dt) * _options.timeScale;
    _stats.gameSeconds = _hooks.gameSeconds ? _hooks.gameSeconds() : _ownGameSeconds;
}

// The headless, desktop and browser loops ask this before each frame, so a limit of 0 frames runs
// none.
bool AppRunner::LimitReached() const {
    if (_quit || g_interrupted) return true;
    if (_options.frames && _stats.frames >= *_options.frames) return true;
    // A little slack so 60 frames of 1/60 s reach one second despite rounding.
    if (_options.seconds && _stats.gameSeconds >= *_options.seconds - 1e-6) return true;
    return false;
}

std::string AppRunner::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "cinema: %lld frames, %.2f game seconds, %.2f wall seconds",
                  static_cast<long long>(_stats.frames), _stats.gameSeconds, _stats.wallSeconds);
    std::string text = line;
    if (_hooks.summary) {
        std::string extra = _hooks.summary();
        if (!extra.empty()) text += "\n" + extra;
    }
    return text;
}

int AppRunner::Run() {
    // Cleared so that an interrupt which ended an earlier run doesn't end this one before its
    // first frame.
    g_interrupted = 0;
    auto previous = std::signal(SIGINT, OnInterrupt);
    // A system asking the program to end (a shutdown, a service manager) ends it like Ctrl+C: cleanly.
    auto previousTerm = std::signal(SIGTERM, OnInterrupt);
    // The benchmark wins over headless when both are asked for.
    int code = _options.benchRenderFrames ? RunBench(*_options.benchRenderFrames)
               : _options.headless        ? RunHeadless()
                                          : RunWindowed();
    // Restored before the finish hook, so an interrupt during that hook meets the handler that was
    // there before the run.
    std::signal(SIGINT, previous);
    std::signal(SIGTERM, previousTerm);
    // The browser's frames have only begun; the last of them finishes the run.
    if (_browserLoop) return code;
    return Finish(code);
}

int AppRunner::Finish(int code) {
    return _hooks.finish ? _hooks.finish(code) : code;
}

// No start hook counts as success. The error is printed here, so callers only have to return exit
// code 2.
bool AppRunner::Start() {
    std::string error;
    if (!_hooks.start || _hooks.start(error)) return true;
    std::fprintf(stderr, "cinema: %s\n", error.c_str());
    return false;
}

int AppRunner::RunHeadless() {
    std::unique_ptr<Graphics> graphics;
    if (!_options.screenshotPath.empty()) {
        // Open the off-screen target first, so a failure shows before a long run. Without a display,
        // SDL's off-screen driver renders through EGL.
        graphics = std::make_unique<Graphics>();
        std::string error;
        if (graphics->Open(_options, Graphics::Use::OffScreen, error) != Graphics::Opened::Ready) {
            std::string reason = Window::MissingDisplayReason();
            if (!reason.empty()) reason = " (" + reason + ")";
            std::fprintf(stderr, "cinema: cannot render the screenshot off-screen%s: %s\n", reason.c_str(),
                         error.c_str());
            return 2;
        }
    }
    if (!Start()) return 2;
    const auto start = Clock::now();
    // With neither a frame nor a time limit, this goes on until a quit request or a signal.
    while (!LimitReached()) {
        // The step doesn't depend on how fast the machine is: two game seconds at time scale 1
        // take 120 frames however long each one needs.
        if (_hooks.step) _hooks.step(HeadlessDelta);
        AdvanceClock(HeadlessDelta);
    }
    int code = 0;
    // The scene is collected once, after the last step, so the picture shows the final state; if
    // no frame ran, it shows the state the start hook left. A failed write changes the exit code,
    // but the summary is still printed.
    if (graphics) {
        RenderList list;
        list.viewport = _options.windowSize;
        if (_hooks.collect) _hooks.collect(list);
        graphics->renderer.Render(list);
        if (!graphics->WriteScreenshot(_options.screenshotPath)) code = 1;
    }
    // Covers the steps and the screenshot, but not opening the graphics or the start hook.
    _stats.wallSeconds = SecondsSince(start);
    std::printf("%s\n", Summary().c_str());
    return code;
}

// Returns false only when the window was asked to close, and does so before the step, so that
// frame is neither counted nor drawn. Quit requests and limits are tested by the callers, not
// here.
bool AppRunner::Frame(Loop& loop) {
    Graphics& graphics = loop.graphics;
    PassTimes& passes = graphics.renderer.Passes();
    passes.Start();
    loop.events.clear();
    float dt = HeadlessDelta;
    if (loop.benchmark) {
        graphics.window.PollEvents(loop.events);
    } else {
        // The GUI sees each raw event during the poll, before it is asked below whether it wants
        // the keyboard or the pointer.
        graphics.window.PollEvents(loop.events, [&](const SDL_Event& e) { graphics.gui.ProcessEvent(e); });
        if (graphics.window.CloseRequested()) return false;
        // Events over the GUI are marked, not dropped: the input hook gets them all. Every type
        // but KeyDown is judged by the pointer.
        for (auto& e : loop.events)
            e.overGui = e.type == WindowEventType::KeyDown ? graphics.gui.WantsKeyboard()
                                                           : graphics.gui.WantsPointer();
        if (_hooks.input) _hooks.input(loop.events);
        const auto now = Clock::now();
        // A stall (a dragged window, a breakpoint) must not turn into one huge game step.
        dt = std::min(static_cast<float>(std::chrono::duration<double>(now - loop.frameStart).count()), 0.1f);
        // No earlier frame exists to measure from, so the first step is the nominal one, 1/60 s at
        // a target of 60. The max keeps a target of 0, which turns pacing off, from dividing by
        // zero.
        if (!loop.rendered) dt = 1.f / static_cast<float>(std::max(_targetFrameRate, 1));
        loop.frameStart = now;
    }
    if (_hooks.step) _hooks.step(dt);
    AdvanceClock(dt);
    // The same list serves every frame, so the last frame's contents have to go before the collect
    // hook adds to it.
    loop.list.Clear();
    // Read anew each frame, so a resized window is drawn at its new size.
    loop.list.viewport = graphics.window.DrawableSize();
    if (_hooks.collect) _hooks.collect(loop.list);
    passes.Cut("game+collect");
    graphics.renderer.Render(loop.list);
    // The GUI goes over the finished scene and before Present and Swap, or it would miss the frame
    // being shown.
    graphics.gui.Render(_guiDraws);
    passes.Cut("gui");
    graphics.renderer.Present();
    graphics.window.Swap();
    if (loop.benchmark) glFinish(); // count the whole frame, not just the queued commands
    passes.Cut("swap");
    loop.rendered = true;
    return true;
}

int AppRunner::RunWindowed() {
    std::string reason = Window::MissingDisplayReason();
    auto loop = std::make_unique<Loop>();
    std::string error;
    if (reason.empty()) {
        // Tried only when no display is known to be missing. A window that fails to open puts its
        // error in reason, so both cases share the message and exit code below.
        switch (loop->graphics.Open(_options, Graphics::Use::Shown, error)) {
        case Graphics::Opened::Ready:
            break;
        case Graphics::Opened::NoWindow:
            reason = error;
            break;
        case Graphics::Opened::NoRenderer:
            std::fprintf(stderr, "cinema: %s\n", error.c_str());
            return 1;
        }
    }
    if (!reason.empty()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(reason).c_str());
        return 2;
    }
    if (!Start()) return 2;

    loop->start = loop->frameStart = loop->deadline = Clock::now();
#ifdef __EMSCRIPTEN__
    // The page calls the frame at its display's rate; this returns at once, and main after it.
    loop->lastBrowserFrame = loop->start;
    // Moved before the callback is registered, because BrowserFrame dereferences it. Run also
    // takes a set _browserLoop as the sign not to call Finish yet.
    _browserLoop = std::move(loop);
    // A rate of 0 leaves the timing to the browser's animation frames, and false makes the call
    // return instead of simulating an endless loop.
    emscripten_set_main_loop_arg(&AppRunner::BrowserFrame, this, 0, false);
    return 0;
#else
    while (!LimitReached() && Frame(*loop)) {
        // Keep the target frame rate when the swap does not wait for the display.
        if (_targetFrameRate > 0) {
            // The deadline moves on by whole periods instead of restarting from the present time,
            // so a sleep that ends slightly late shortens the next wait and the average rate
            // holds.
            loop->deadline += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / _targetFrameRate));
            // A late frame restarts the schedule, so no burst of frames follows to catch up. At 60
            // frames per second, a first frame taking 20 ms misses its 16.7 ms deadline; the
            // deadline becomes 20 ms and the next one 36.7 ms.
            if (loop->deadline < Clock::now())
                loop->deadline = Clock::now();
            else
                std::this_thread::sleep_until(loop->deadline);
        }
    }
    return EndWindowed(*loop);
#endif
}

// Has to run while the Loop's graphics are still open, since the screenshot reads the window. A
// missing screenshot gives exit code 1, and the wall time is recorded either way.
int AppRunner::EndWindowed(Loop& loop) {
    int code = 0;
    // What the window shows: the last frame, presented.
    if (!_options.screenshotPath.empty()) {
        if (!loop.rendered) {
            std::fprintf(stderr, "cinema: no frame was rendered, so no screenshot was written\n");
            code = 1;
        } else if (!loop.graphics.WriteScreenshot(_options.screenshotPath, true)) {
            code = 1;
        }
    }
    _stats.wallSeconds = SecondsSince(loop.start);
    return code;
}

// Static, because Emscripten takes a plain function and a pointer; the pointer is the runner,
// which must therefore still exist whenever the page calls.
void AppRunner::BrowserFrame(void* self) {
#ifdef __EMSCRIPTEN__
    AppRunner& runner = *static_cast<AppRunner*>(self);
    Loop& loop = *runner._browserLoop;
    const auto begin = Clock::now();
    const bool first = !loop.rendered;
    if (runner.LimitReached() || !runner.Frame(loop)) {
        emscripten_cancel_main_loop();
        // EndWindowed goes first, so the finish hook receives the screenshot's result in its code
        // and finds the wall time already set.
        const int code = runner.Finish(runner.EndWindowed(loop));
        std::printf("%s\ncinema: ended with exit code %d\n", runner.Summary().c_str(), code);
        return;
    }
    const auto end = Clock::now();
    // The first callback has no earlier one to measure from, so it adds work but no interval.
    if (first) std::printf("cinema: first frame drawn %.0f ms after the page began loading\n", emscripten_get_now());
    else loop.intervals.Add(std::chrono::duration<double, std::milli>(begin - loop.lastBrowserFrame).count());
    loop.work.Add(std::chrono::duration<double, std::milli>(end - begin).count());
    loop.lastBrowserFrame = begin;
    // The page's frame timer, every ten seconds of frames.
    if (loop.work.Count() == 600) {
        const glm::ivec2 size = loop.list.viewport;
        std::printf("cinema: frame times at %dx%d: between frames median %.2f ms (p90 %.2f), work median %.2f ms "
                    "(p90 %.2f) over %zu frames\n",
                    size.x, size.y, loop.intervals.Percentile(50), loop.intervals.Percentile(90),
                    loop.work.Percentile(50), loop.work.Percentile(90), loop.work.Count());
        // Emptied so that each report covers its own 600 frames. The first one rests on 599
        // intervals, later ones on 600.
        loop.intervals = {};
        loop.work = {};
    }
#else
    (void)self;
#endif
}

int AppRunner::RunBench(int frames) {
    std::string reason = Window::MissingDisplayReason();
    if (!reason.empty()) {
        std::fprintf(stderr, "cinema: --bench-render needs a display (%s); run it under Xvfb\n",
                     reason.c_str());
        return 2;
    }
    auto loop = std::make_unique<Loop>();
    loop->benchmark = true;
    Graphics& graphics = loop->graphics;
    std::string error;
    const auto openStart = Clock::now();
    // With the GUI pass, so its cost is in every frame as in a played one.
    if (graphics.Open(_options, Graphics::Use::Shown, error) != Graphics::Opened::Ready) {
        std::fprintf(stderr, "cinema: %s\n", error.c_str());
        return 2;
    }
    const double openMs = SecondsSince(openStart) * 1000.0;
    // Open turned vsync on for the shown window; left on, the swap could wait for the display and
    // the figures would show its rate instead of the rendering cost.
    graphics.window.SetVsync(false);
    if (!Start()) return 2;
    const RenderList& list = loop->list;
    PassTimes& passes = graphics.renderer.Passes();
    // The result can be ignored: in benchmark mode Frame skips the close check and returns true.
    auto frame = [&]() { Frame(*loop); };
    auto firstStart = Clock::now();
    // Timed apart from the others, so one-off costs of the first draw don't enter the average.
    frame();
    const double firstMs = SecondsSince(firstStart) * 1000.0;
    // Ten untimed frames at most, and no more than are measured: a benchmark of 4 frames warms up
    // with 4.
    const int warmUp = std::min(frames, 10);
    for (int i = 0; i < warmUp; ++i)
        frame();
    size_t instances = list.opaque.size() + list.transparent.size();
    FrameTimes times;
    const auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        const auto frameStart = Clock::now();
        frame();
        times.Add(SecondsSince(frameStart) * 1000.0);
    }
    const double seconds = SecondsSince(start);
    // The mean over the timed loop: 300 frames in 1.5 s give 5 ms, printed as 200 frames per
    // second.
    const double ms = seconds * 1000.0 / frames;
    std::printf("cinema: render benchmark, %d frames at %dx%d, %zu instances, %zu labels, %zu UI elements, "
                "%d draw calls\n",
                frames, list.viewport.x, list.viewport.y, instances, list.labels.size(),
                list.ui.elements.size(), graphics.renderer.DrawCalls());
    std::printf("cinema: %.2f ms per frame (%.1f frames per second) on %s, %d samples\n", ms, 1000.0 / ms,
                graphics.renderer.RendererName().c_str(), graphics.renderer.Samples());
    std::printf("cinema: start-up %.1f ms (window, renderer, GUI), first frame %.2f ms\n", openMs, firstMs);
    std::printf("cinema: frames drawn %s\n", graphics.renderer.DrawsToWindow()
                                                  ? "straight into the window"
                                                  : "off-screen, then copied to the window");
    std::printf("cinema: frame times %s\n", times.Report().c_str());
    // Measured only when the last collected list has shadows on, as there is nothing to compare
    // otherwise.
    if (list.shadows != Engine::ShadowQuality::Off) {
        const ShadowCost cost = MeasureShadowCost(graphics.renderer, list, frames);
        std::printf("cinema: shadows %s cost %.2f ms per frame (%.2f against %.2f without, %d frames each, "
                    "interleaved)\n",
                    Engine::RenderSettings::Name(list.shadows), cost.withMs - cost.withoutMs, cost.withMs,
                    cost.withoutMs, frames);
    }
    // Last, so its waits between passes do not colour the figures above.
    passes.SetEnabled(true);
    for (int i = 0; i < frames; ++i)
        frame();
    passes.SetEnabled(false);
    std::printf("cinema: passes (medians of %d frames, each pass finished before the next) %s\n", frames,
                passes.Report().c_str());
    if (!_options.screenshotPath.empty() && !graphics.WriteScreenshot(_options.screenshotPath, true)) return 1;
    // The timed frames alone, without warm-up, shadow or pass measurements.
    _stats.wallSeconds = seconds;
    return 0;
}

} // namespace App
