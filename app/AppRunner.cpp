#include "app/AppRunner.h"

#include "app/platform/Screenshot.h"
#include "app/platform/Window.h"
#include "app/render/FrameTimes.h"
#include "app/render/Gl.h"
#include "app/render/ImGuiLayer.h"
#include "app/render/Renderer.h"
#include "app/render/ShadowCost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <thread>

namespace App {
namespace {

volatile std::sig_atomic_t g_interrupted = 0;
void OnInterrupt(int) {
    g_interrupted = 1;
}

using Clock = std::chrono::steady_clock;
double SecondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

RendererOptions RenderOptionsFrom(const Options& options, bool shownWindow) {
    RendererOptions r;
    r.samples = options.msaaSamples;
    // A shown window's screenshot reads what it shows; any other is read from the renderer's target
    // after the last swap, which leaves a window's back buffer undefined.
    r.direct = shownWindow || options.screenshotPath.empty();
    return r;
}

// Window, renderer and GUI pass, torn down in reverse order while the context is still alive.
struct Graphics {
    Window window;
    Renderer renderer;
    ImGuiLayer gui;

    bool Open(const Options& options, bool hidden, bool withGui, std::string& error) {
        WindowConfig config;
        config.size = options.windowSize;
        config.hidden = hidden;
        config.vsync = !hidden;
        config.offscreenWithoutDisplay = hidden && !options.benchRenderFrames;
        if (!window.Open(config, error)) return false;
        std::vector<std::string> warnings;
        if (!renderer.Init(RenderOptionsFrom(options, false), error, warnings)) return false;
        for (const auto& w : warnings)
            std::fprintf(stderr, "cinema: %s\n", w.c_str());
        if (withGui && !gui.Init(window.Handle(), window.GlContext(), FontAtlas::DefaultRegularPath(), error))
            return false;
        renderer.WarmUp(window.DrawableSize());
        return true;
    }

    // The renderer's last frame; with `shown`, the window's own pixels of the frame it presented last.
    bool WriteScreenshot(const std::string& path, bool shown = false) {
        int w = 0, h = 0;
        std::vector<uint8_t> pixels;
        std::string error;
        if (shown) {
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

std::string NoDisplayMessage(const std::string& reason) {
    return "cinema: no display (" + reason + "); run without a window with --headless";
}

} // namespace

AppRunner::AppRunner(Options options) : _options(std::move(options)) {}

int AppRunner::AddGuiDraw(std::function<void()> draw) {
    _guiDraws.emplace_back(_nextGuiId, std::move(draw));
    return _nextGuiId++;
}

void AppRunner::RemoveGuiDraw(int id) {
    std::erase_if(_guiDraws, [id](const auto& d) { return d.first == id; });
}

void AppRunner::AdvanceClock(float dt) {
    ++_stats.frames;
    _ownGameSeconds += static_cast<double>(dt) * _options.timeScale;
    _stats.gameSeconds = _hooks.gameSeconds ? _hooks.gameSeconds() : _ownGameSeconds;
}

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
    g_interrupted = 0;
    auto previous = std::signal(SIGINT, OnInterrupt);
    // A system asking the program to end (a shutdown, a service manager) ends it like Ctrl+C: cleanly.
    auto previousTerm = std::signal(SIGTERM, OnInterrupt);
    int code = _options.benchRenderFrames ? RunBench(*_options.benchRenderFrames)
               : _options.headless        ? RunHeadless()
                                          : RunWindowed();
    std::signal(SIGINT, previous);
    std::signal(SIGTERM, previousTerm);
    return code;
}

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
        if (!graphics->Open(_options, true, false, error)) {
            std::string reason = Window::MissingDisplayReason();
            if (!reason.empty()) reason = " (" + reason + ")";
            std::fprintf(stderr, "cinema: cannot render the screenshot off-screen%s: %s\n", reason.c_str(),
                         error.c_str());
            return 2;
        }
    }
    if (!Start()) return 2;
    const auto start = Clock::now();
    while (!LimitReached()) {
        if (_hooks.step) _hooks.step(HeadlessDelta);
        AdvanceClock(HeadlessDelta);
    }
    int code = 0;
    if (graphics) {
        RenderList list;
        list.viewport = _options.windowSize;
        if (_hooks.collect) _hooks.collect(list);
        graphics->renderer.Render(list);
        if (!graphics->WriteScreenshot(_options.screenshotPath)) code = 1;
    }
    _stats.wallSeconds = SecondsSince(start);
    std::printf("%s\n", Summary().c_str());
    return code;
}

int AppRunner::RunWindowed() {
    std::string reason = Window::MissingDisplayReason();
    Graphics graphics;
    std::string error;
    if (reason.empty() &&
        !graphics.window.Open(WindowConfig{"Cinema", _options.windowSize, false, true}, error))
        reason = error;
    if (!reason.empty()) {
        std::fprintf(stderr, "%s\n", NoDisplayMessage(reason).c_str());
        return 2;
    }
    std::vector<std::string> warnings;
    if (!graphics.renderer.Init(RenderOptionsFrom(_options, true), error, warnings) ||
        !graphics.gui.Init(graphics.window.Handle(), graphics.window.GlContext(),
                           FontAtlas::DefaultRegularPath(), error)) {
        std::fprintf(stderr, "cinema: %s\n", error.c_str());
        return 1;
    }
    for (const auto& w : warnings)
        std::fprintf(stderr, "cinema: %s\n", w.c_str());
    graphics.renderer.WarmUp(graphics.window.DrawableSize());
    if (!Start()) return 2;

    const auto start = Clock::now();
    auto frameStart = Clock::now();
    auto deadline = frameStart;
    std::vector<InputEvent> events;
    RenderList list;
    bool rendered = false;
    while (!LimitReached()) {
        events.clear();
        graphics.window.PollEvents(events, [&](const SDL_Event& e) { graphics.gui.ProcessEvent(e); });
        if (graphics.window.CloseRequested()) break;
        for (auto& e : events)
            e.overGui = e.type == InputEventType::KeyDown ? graphics.gui.WantsKeyboard()
                                                          : graphics.gui.WantsPointer();
        if (_hooks.input) _hooks.input(events);

        auto now = Clock::now();
        // A stall (a dragged window, a breakpoint) must not turn into one huge game step.
        float dt =
            std::min(static_cast<float>(std::chrono::duration<double>(now - frameStart).count()), 0.1f);
        if (!rendered) dt = 1.f / static_cast<float>(std::max(_targetFrameRate, 1));
        frameStart = now;
        if (_hooks.step) _hooks.step(dt);
        AdvanceClock(dt);

        list.Clear();
        list.viewport = graphics.window.DrawableSize();
        if (_hooks.collect) _hooks.collect(list);
        graphics.renderer.Render(list);
        graphics.gui.Render(_guiDraws);
        graphics.renderer.Present();
        graphics.window.Swap();
        rendered = true;

        // Keep the target frame rate when the swap does not wait for the display.
        if (_targetFrameRate > 0) {
            deadline += std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / _targetFrameRate));
            if (deadline < Clock::now())
                deadline = Clock::now();
            else
                std::this_thread::sleep_until(deadline);
        }
    }
    int code = 0;
    // What the window shows: the last frame, presented.
    if (!_options.screenshotPath.empty()) {
        if (!rendered) {
            std::fprintf(stderr, "cinema: no frame was rendered, so no screenshot was written\n");
            code = 1;
        } else if (!graphics.WriteScreenshot(_options.screenshotPath, true)) {
            code = 1;
        }
    }
    _stats.wallSeconds = SecondsSince(start);
    return code;
}

int AppRunner::RunBench(int frames) {
    std::string reason = Window::MissingDisplayReason();
    if (!reason.empty()) {
        std::fprintf(stderr, "cinema: --bench-render needs a display (%s); run it under Xvfb\n",
                     reason.c_str());
        return 2;
    }
    Graphics graphics;
    std::string error;
    const auto openStart = Clock::now();
    // With the GUI pass, so its cost is in every frame as in a played one.
    if (!graphics.Open(_options, false, true, error)) {
        std::fprintf(stderr, "cinema: %s\n", error.c_str());
        return 2;
    }
    const double openMs = SecondsSince(openStart) * 1000.0;
    graphics.window.SetVsync(false);
    if (!Start()) return 2;
    RenderList list;
    PassTimes& passes = graphics.renderer.Passes();
    auto frame = [&]() {
        passes.Start();
        std::vector<InputEvent> events;
        graphics.window.PollEvents(events);
        float dt = HeadlessDelta;
        if (_hooks.step) _hooks.step(dt);
        AdvanceClock(dt);
        list.Clear();
        list.viewport = graphics.window.DrawableSize();
        if (_hooks.collect) _hooks.collect(list);
        passes.Cut("game+collect");
        graphics.renderer.Render(list);
        graphics.gui.Render(_guiDraws);
        passes.Cut("gui");
        graphics.renderer.Present();
        graphics.window.Swap();
        glFinish(); // count the whole frame, not just the queued commands
        passes.Cut("swap");
    };
    auto firstStart = Clock::now();
    frame();
    const double firstMs = SecondsSince(firstStart) * 1000.0;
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
    if (!_options.screenshotPath.empty() && !graphics.WriteScreenshot(_options.screenshotPath)) return 1;
    _stats.wallSeconds = seconds;
    return 0;
}

} // namespace App
