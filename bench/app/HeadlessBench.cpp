// The main scene played headless by the autopilot, as `cinema --headless --autopilot --seconds 600
// --seed 1` plays it, on a fresh key-value store. Run: build/release/bench_app
// Counters: "x real time" game seconds per second of the loop (the scene's steps and the autopilot's),
// "x real time cpu" the same per second of the thread's processor time (steadier on a machine shared with
// other work: it leaves out the time the thread waits), "autopilot %" the autopilot's share of the loop,
// "us/frame" the loop's cost per 1/60 s frame. The share is timed frame by frame with the steady clock
// (reading the thread's processor time costs microseconds here, as much as a frame of the autopilot),
// less what timing an empty stretch costs ("clock ns"), which is measured first.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <time.h>
#include <unistd.h>

#include "app/autopilot/Autopilot.h"
#include "app/cli/Options.h"
#include "app/scene/SceneHost.h"
#include "debug/DebugTypes.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What one frame's timing adds to the autopilot's share by itself: a clock read, on average.
double TimingCost() {
    constexpr int Reads = 100000;
    double sum = 0;
    for (int i = 0; i < Reads; ++i) {
        const auto t0 = Clock::now();
        sum += Since(t0);
    }
    return sum / Reads;
}

void BM_PlayedHeadless(benchmark::State& state) {
    const int frames = static_cast<int>(state.range(0)) * 60;
    const auto store =
        std::filesystem::temp_directory_path() / ("cinema-bench-app-" + std::to_string(::getpid()));
    double loop = 0, loopCpu = 0, pilot = 0;
    const double timing = TimingCost();
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
        App::Options options;
        options.headless = options.autopilot = true;
        options.dataDir = store.string();
        Engine::Random::Seed(1);
        RegisterDebugTypes();
        {
            App::SceneHost host(options, CINEMA_ASSETS_DIR);
            std::string error;
            if (!host.Load(error)) {
                state.SkipWithError(error.c_str());
                break;
            }
            App::Autopilot autopilot;
            state.ResumeTiming();
            const auto start = Clock::now();
            const double startCpu = ThreadSeconds();
            for (int i = 0; i < frames; ++i) {
                const auto t0 = Clock::now();
                autopilot.Step(host.GetScene());
                pilot += Since(t0);
                host.Step(1.f / 60.f);
            }
            loopCpu += ThreadSeconds() - startCpu;
            loop += Since(start);
            state.PauseTiming();
        }
        Engine::Input::Reset();
        state.ResumeTiming();
    }
    std::filesystem::remove_all(store);
    const double runs = static_cast<double>(state.iterations());
    state.counters["x real time"] = frames / 60.0 * runs / loop;
    state.counters["x real time cpu"] = frames / 60.0 * runs / loopCpu;
    state.counters["autopilot %"] = 100.0 * std::max(pilot - timing * frames * runs, 0.0) / loop;
    state.counters["us/frame"] = loop * 1e6 / (frames * runs);
    state.counters["clock ns"] = timing * 1e9;
}
// Ten game minutes, as the command above.
BENCHMARK(BM_PlayedHeadless)->Arg(600)->Iterations(1)->Repetitions(3)->Unit(benchmark::kSecond);

} // namespace
