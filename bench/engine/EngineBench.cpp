// Per-frame costs of the engine core. Run: build/release/bench_engine
// Counters: "per_item" is the cost per component / routine / tween / object, "allocs/frame" counts heap
// allocations made by a steady-state frame (expected 0).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/EngineTypes.h"
#include "engine/data/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"

namespace {
std::atomic<long> g_allocs{0};
}

void* operator new(std::size_t n) {
    ++g_allocs;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct Ticker : Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

void SteadyFrames(benchmark::State& state, Scene& scene, double items) {
    for (int i = 0; i < 3; ++i) scene.Step(kFrame); // warm up: start passes, list growth
    long allocs = 0;
    for (auto _ : state) {
        const long before = g_allocs.load();
        scene.Step(kFrame);
        allocs += g_allocs.load() - before;
    }
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["allocs/frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_UpdateHook(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) scene.CreateObject("t").AddComponent<Ticker>();
    SteadyFrames(state, scene, n);
}
BENCHMARK(BM_UpdateHook)->Arg(1000)->Arg(10000)->Arg(100000);

// The yardstick for the hook dispatch: a flat loop of virtual Update calls over the same components, in the
// same memory, without a frame around it.
void BM_UpdateFlatLoop(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    std::vector<Component*> components;
    for (int i = 0; i < n; ++i) components.push_back(&scene.CreateObject("t").AddComponent<Ticker>());
    for (auto _ : state)
        for (Component* c : components) {
            benchmark::DoNotOptimize(c);
            c->Update();
        }
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateFlatLoop)->Arg(1000)->Arg(10000)->Arg(100000);

// Components without a per-frame hook cost nothing per frame.
void BM_ComponentsWithoutHooks(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 100000; ++i) scene.CreateObject("box").AddComponent<BoxCollider>().SetEnabled(false);
    SteadyFrames(state, scene, 100000);
}
BENCHMARK(BM_ComponentsWithoutHooks);

struct Looper : Component {
    // Each routine counts its own steps (as each callee of the virtual-call yardstick does), so a resume
    // runs a body that the compiler cannot drop and the count proves every routine ran every frame.
    Routine Loop(long& steps) {
        for (;;) {
            ++steps;
            benchmark::DoNotOptimize(steps);
            co_await NextFrame{};
        }
    }
    Routine LoopDown(long& steps) {
        for (;;) {
            --steps;
            benchmark::DoNotOptimize(steps);
            co_await NextFrame{};
        }
    }
    Routine Sleep(const WaitForSeconds& w) { co_await w; }
};

// With `mixed`, two routine bodies in turn, as the virtual call's two targets.
void BM_RoutineResume(benchmark::State& state) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Looper>();
    const int n = static_cast<int>(state.range(0));
    std::vector<long> steps(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        long& s = steps[static_cast<size_t>(i)];
        host.StartRoutine(state.range(1) && i % 2 ? host.LoopDown(s) : host.Loop(s));
    }
    SteadyFrames(state, scene, n);
    const long frames = static_cast<long>(state.iterations()) + 4; // the first step, warm-up, measured
    for (long s : steps)
        if (std::labs(s) != frames) state.SkipWithError("a routine was not resumed in every frame");
}
BENCHMARK(BM_RoutineResume)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"", "mixed"});

// The yardstick for a resume: a virtual call the compiler can neither inline nor resolve (with `mixed`, two
// targets in turn, which this machine's branch predictor does not follow).
struct Callee {
    virtual ~Callee() = default;
    virtual void Call() = 0;
};
struct CountUp final : Callee {
    int calls = 0;
    [[gnu::noinline]] void Call() override { ++calls; }
};
struct CountDown final : Callee {
    int calls = 0;
    [[gnu::noinline]] void Call() override { --calls; }
};

void BM_VirtualCall(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<Callee>> callees;
    for (int i = 0; i < n; ++i) {
        if (state.range(1) && i % 2) callees.push_back(std::make_unique<CountDown>());
        else callees.push_back(std::make_unique<CountUp>());
    }
    for (auto _ : state)
        for (auto& c : callees) {
            Callee* callee = c.get();
            benchmark::DoNotOptimize(callee);
            callee->Call();
        }
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_VirtualCall)->ArgsProduct({{1000, 10000}, {0, 1}})->ArgNames({"", "mixed"});

// N routines started on one component, then all stopped: the cost per routine must not grow with N.
void BM_RoutineStartStop(benchmark::State& state) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Looper>();
    static const WaitForSeconds longWait(1e9f);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) host.StartRoutine(host.Sleep(longWait));
        host.StopAllRoutines();
    }
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineStartStop)->Arg(100)->Arg(10000);

// Routines waiting on timers that are not due: the frame cost must not grow with their number.
void BM_WaitingTimers(benchmark::State& state) {
    Scene scene;
    auto& host = scene.CreateObject("host").AddComponent<Looper>();
    static const WaitForSeconds longWait(1e9f);
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) host.StartRoutine(host.Sleep(longWait));
    SteadyFrames(state, scene, 1);
}
BENCHMARK(BM_WaitingTimers)->Arg(10)->Arg(10000);

void BM_TweenUpdate(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto& o = scene.CreateObject("t");
        Tweens::Move(o.GetTransform(), {1, 2, 3}, 1e9f);
    }
    SteadyFrames(state, scene, n);
}
BENCHMARK(BM_TweenUpdate)->Arg(10000);

void BM_Instantiate50(benchmark::State& state) {
    RegisterEngineTypes();
    Scene scene;
    std::string json = R"({"name": "Root", "components": [{"type": "BoxCollider", "isTrigger": true}], "children": [)";
    for (int i = 0; i < 49; ++i)
        json += std::string(i ? "," : "") + R"({"name": "C)" + std::to_string(i) +
                R"(", "position": [1, 0, 0], "components": [{"type": "SphereCollider", "radius": 0.25}]})";
    json += "]}";
    SceneObject& proto = scene.System<Templates>().LoadFromText("bench.json", json);
    for (auto _ : state) {
        SceneObject& copy = Instantiate(proto);
        benchmark::DoNotOptimize(&copy);
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * 50,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Instantiate50);

} // namespace
