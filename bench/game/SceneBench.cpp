// Per-step costs of generated game scenes (see BenchScenes.h). Run: build/release/bench_game
// Counters: "us/step" the mean cost of one 1/60 s frame, "walking" the mean number of customers walking,
// "us/walker" the step cost per walking customer, "meanWalk" and "longestWalk" the seconds from a new
// destination to arriving there, "stuck" customers that made no headway for 10 s or walked for over 60 s
// (the benchmark fails when there is one).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/scene/SceneObject.h"

#include "bench/game/BenchScenes.h"
#include "engine/core/Random.h"
#include "engine/data/Templates.h"
#include "game/areas/Cinema.h"
#include "game/elements/Money.h"

namespace {

using Clock = std::chrono::steady_clock;

template <class SceneT> void Measure(benchmark::State& state, SceneT& s, int warmFrames, bool watch) {
    Bench::StuckWatch stuck;
    for (int i = 0; i < warmFrames; ++i) {
        s.Step();
        if (watch) stuck.Sample(s.GetScene(), Bench::Frame);
    }
    double seconds = 0, walking = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        s.Step();
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        if (watch) {
            stuck.Sample(s.GetScene(), Bench::Frame);
            walking += stuck.WalkingNow();
        }
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["us/step"] = seconds * 1e6 / steps;
    if (watch) {
        state.counters["walking"] = walking / steps;
        state.counters["us/walker"] = walking > 0 ? seconds * 1e6 / walking : 0;
        state.counters["stuck"] = stuck.StuckCount();
        state.counters["meanWalk"] = stuck.MeanWalk();
        state.counters["longestWalk"] = stuck.LongestWalk();
        if (stuck.StuckCount() > 0) state.SkipWithError(("stuck: " + stuck.FirstStuck()).c_str());
    }
}

// N halls, after 30 s of arrivals, over the next 2 minutes of shows.
// The second argument 0 steps the crowd with its defaults instead of the shipped tuning.
void BM_Halls(benchmark::State& state) {
    Bench::HallsScene s(static_cast<int>(state.range(0)), true, state.range(1) != 0);
    Measure(state, s, 30 * 60, true);
    state.counters["money"] = s.MoneyPieces();
}
BENCHMARK(BM_Halls)->ArgsProduct({{1, 4, 16}, {0, 1}})->Iterations(120 * 60)->Unit(benchmark::kMillisecond);

// The 16 halls over 10 game minutes: nobody may get stuck or jammed.
void BM_Halls16TenMinutes(benchmark::State& state) {
    Bench::HallsScene s(16, true, state.range(0) != 0);
    Measure(state, s, 0, true);
    state.counters["money"] = s.MoneyPieces();
}
BENCHMARK(BM_Halls16TenMinutes)->Arg(0)->Arg(1)->Iterations(600 * 60)->Unit(benchmark::kMillisecond);

// One hall with money pieces lying on its floor besides the shows' own.
void BM_MoneyLitteredHall(benchmark::State& state) {
    Bench::HallsScene s(1, false);
    auto& templates = s.GetScene().System<Engine::Templates>();
    const Engine::SceneObject& money = templates.Load("templates/money.json");
    for (int i = 0; i < state.range(0); ++i)
        Engine::Instantiate(money, {Engine::Random::Range(-4.f, 4.f), 0.f, Engine::Random::Range(-5.f, 4.f)},
                            Engine::Math::Identity());
    Measure(state, s, 60, false);
    state.counters["money"] = s.MoneyPieces();
}
BENCHMARK(BM_MoneyLitteredHall)->Arg(100)->Arg(1000)->Iterations(600)->Unit(benchmark::kMillisecond);

// Customers only, walking from random point to random point on an open floor.
void BM_Crowd(benchmark::State& state) {
    Bench::CrowdScene s(static_cast<int>(state.range(0)), state.range(1) != 0);
    Measure(state, s, 120, true);
}
BENCHMARK(BM_Crowd)
    ->ArgsProduct({{10, 100, 200, 500, 1000}, {0, 1}})
    ->Iterations(1200)
    ->Unit(benchmark::kMillisecond);

} // namespace
