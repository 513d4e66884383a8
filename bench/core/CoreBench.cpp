// Costs of the engine core as scenes grow: tweens on nested objects, world transform reads, trigger
// contacts of a money pile, type look-ups and level changes.
// Run: build/release/bench_core
// Counters: "per_item" is the cost per tween / object / money piece; "live_KB" is the heap in
// use after the set-up (level changes included).
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Random.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "game/GameTypes.h"
#include "game/elements/Money.h"
#include "game/elements/MoneyGeneratePoint.h"

namespace {
std::atomic<long> g_liveBytes{0};
}

void* operator new(std::size_t n) {
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    g_liveBytes += static_cast<long>(malloc_usable_size(p));
    return p;
}
namespace {
void Release(void* p) noexcept {
    if (p) g_liveBytes -= static_cast<long>(malloc_usable_size(p));
    std::free(p);
}
} // namespace
void operator delete(void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

void PerItem(benchmark::State& state, double items) {
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * items,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ---- transforms and tweens ----

enum class TweenKind { Move, LocalMove, Jump, LocalJump, Scale, LocalRotate, Float };

// 1,000 tweened objects, at the root or under a chain of three turned, scaled and moved parents.
void BM_Tween(benchmark::State& state) {
    const auto kind = static_cast<TweenKind>(state.range(0));
    const int depth = static_cast<int>(state.range(1));
    constexpr int n = 1000;
    Scene scene;
    SceneObject* parent = nullptr;
    for (int d = 0; d < depth; ++d) {
        SceneObject& p = scene.CreateObject("p", parent);
        p.GetTransform().SetLocalPosition({1.f, 0.5f, -2.f});
        p.GetTransform().SetLocalEulerAngles({0.f, 30.f * static_cast<float>(d + 1), 0.f});
        p.GetTransform().SetLocalScale(Vec3(1.1f));
        parent = &p;
    }
    std::vector<float> alphas(n, 0.f);
    for (int i = 0; i < n; ++i) {
        SceneObject& o = scene.CreateObject("t", parent);
        Transform& t = o.GetTransform();
        const Vec3 to(static_cast<float>(i), 2.f, 3.f);
        constexpr float forever = 1e9f;
        switch (kind) {
        case TweenKind::Move: Tweens::Move(t, to, forever); break;
        case TweenKind::LocalMove: Tweens::LocalMove(t, to, forever); break;
        case TweenKind::Jump: Tweens::Jump(t, to, 1.f, 2, forever); break;
        case TweenKind::LocalJump: Tweens::LocalJump(t, to, 1.f, 2, forever); break;
        case TweenKind::Scale: Tweens::Scale(t, Vec3(2.f), forever); break;
        case TweenKind::LocalRotate: Tweens::LocalRotate(t, {0.f, 180.f, 0.f}, forever); break;
        case TweenKind::Float: {
            float* a = &alphas[static_cast<size_t>(i)];
            Tweens::To(o, [a] { return *a; }, [a](float v) { *a = v; }, 1.f, forever);
            break;
        }
        }
    }
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    for (auto _ : state) scene.Step(kFrame);
    PerItem(state, n);
}
BENCHMARK(BM_Tween)->ArgsProduct({{0, 1, 2, 3, 4, 5, 6}, {0, 3}})->ArgNames({"kind", "depth"});

// World placement of unchanged objects three parents deep, as the renderer and the triggers read it.
void BM_WorldRead(benchmark::State& state) {
    constexpr int n = 1000;
    Scene scene;
    SceneObject* parent = nullptr;
    for (int d = 0; d < 3; ++d) {
        SceneObject& p = scene.CreateObject("p", parent);
        p.GetTransform().SetLocalPosition({1.f, 0.5f, -2.f});
        p.GetTransform().SetLocalEulerAngles({0.f, 30.f, 0.f});
        parent = &p;
    }
    std::vector<Transform*> leaves;
    for (int i = 0; i < n; ++i) {
        Transform& t = scene.CreateObject("t", parent).GetTransform();
        t.SetLocalPosition({static_cast<float>(i), 0.f, 0.f});
        leaves.push_back(&t);
    }
    for (auto _ : state)
        for (Transform* t : leaves) {
            benchmark::DoNotOptimize(t->Position());
            benchmark::DoNotOptimize(t->Rotation());
            benchmark::DoNotOptimize(t->LocalToWorldMatrix());
        }
    PerItem(state, n);
}
BENCHMARK(BM_WorldRead);

// ---- triggers ----

std::filesystem::path AssetsDir() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().parent_path().parent_path() / "assets";
}

// The character's trigger, standing off the money.
Transform& AddPlayer(Scene& scene, const Vec3& at) {
    SceneObject& player = scene.CreateObject("Player");
    player.SetTag("Player");
    player.GetTransform().SetPosition(at);
    auto& sphere = player.AddComponent<SphereCollider>();
    sphere.SetTrigger(true);
    sphere.SetRadius(0.45f);
    return player.GetTransform();
}

// Money pieces of the real template lying in a pile of 1 m radius in one hall, the character's trigger
// at `player`; returns the character's transform.
Transform& MoneyPileScene(Scene& scene, int n, const Vec3& player) {
    Project::RegisterGameTypes();
    Resources::SetRoot(AssetsDir());
    Random::Seed(1);
    SceneObject& money = scene.System<Templates>().Load("templates/money.json");
    SceneObject& hall = scene.CreateObject("Hall");
    for (int i = 0; i < n; ++i) {
        const Vec3 r = Random::InsideUnitSphere();
        Instantiate(money, {r.x, 0.f, r.z}, Quat(1, 0, 0, 0), &hall);
    }
    Transform& t = AddPlayer(scene, player);
    for (int i = 0; i < 3; ++i) scene.Step(kFrame);
    return t;
}

// The pile with the character some metres off: the cost of one physics step.
void BM_MoneyPile(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    MoneyPileScene(scene, n, {6.f, 0.f, 0.f});
    PhysicsSystem& physics = scene.System<PhysicsSystem>();
    for (auto _ : state) physics.PhysicsStep();
    PerItem(state, n);
}
BENCHMARK(BM_MoneyPile)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// The pile with the character moving beside it, within its extent along x but clear of it: the cost of a
// step in which one collider moves and is looked up among the lying pieces.
void BM_MoneyPileCharacterMoving(benchmark::State& state) {
    Scene scene;
    const int n = static_cast<int>(state.range(0));
    Transform& player = MoneyPileScene(scene, n, {0.f, 0.f, 2.f});
    PhysicsSystem& physics = scene.System<PhysicsSystem>();
    float dx = 0.01f;
    for (auto _ : state) {
        player.SetPosition(player.Position() + Vec3(dx, 0.f, 0.f));
        dx = -dx;
        physics.PhysicsStep();
    }
    PerItem(state, n);
}
BENCHMARK(BM_MoneyPileCharacterMoving)->Arg(100)->Arg(1000)->Arg(4000)->Unit(benchmark::kMicrosecond);

// A hall's payment point (four spots, as in the hall template) paid one piece a second for ten minutes of
// fixed frames and never collected; the character walks back and forth a few metres off, across the pile's
// extent along x, a step each frame. Counters: the cost of a physics step while it walks, after 1, 5 and
// 10 minutes.
void BM_UncollectedHallTenMinutes(benchmark::State& state) {
    Project::RegisterGameTypes();
    Resources::SetRoot(AssetsDir());
    Random::Seed(1);
    for (auto _ : state) {
        Scene scene;
        SceneObject& generator = scene.System<Templates>().LoadFromText("generator.json", R"({
          "name": "MoneyGenerator", "components": [ { "type": "MoneyGeneratePoint",
            "moneyTemplate": { "template": "templates/money.json" },
            "moneyGeneratePoints": [ { "ref": "P0" }, { "ref": "P1" }, { "ref": "P2" }, { "ref": "P3" } ] } ],
          "children": [ { "name": "P0", "position": [0, 0, 0] }, { "name": "P1", "position": [0.7, 0, 0] },
                        { "name": "P2", "position": [0, 0, 0.5] }, { "name": "P3", "position": [0.7, 0, 0.5] } ] })");
        auto& point = *Instantiate(generator).GetComponent<Project::Scripts::Elements::MoneyGeneratePoint>();
        Transform& player = AddPlayer(scene, {-3.f, 0.f, 3.f});
        float dx = 0.05f; // 3 m/s
        auto walk = [&] {
            const Vec3 at = player.Position() + Vec3(dx, 0.f, 0.f);
            if (at.x < -3.f || at.x > 4.f) dx = -dx;
            player.SetPosition(at);
        };
        PhysicsSystem& physics = scene.System<PhysicsSystem>();
        auto stepCost = [&] {
            constexpr int steps = 200;
            const auto begin = std::chrono::steady_clock::now();
            for (int i = 0; i < steps; ++i) {
                walk();
                physics.PhysicsStep();
            }
            return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count() / steps;
        };
        for (int second = 1; second <= 600; ++second) {
            point.GenerateMoney();
            for (int f = 0; f < 60; ++f) {
                walk();
                scene.Step(kFrame);
            }
            if (second == 60) state.counters["us_at_1min"] = stepCost();
            if (second == 300) state.counters["us_at_5min"] = stepCost();
            if (second == 600) state.counters["us_at_10min"] = stepCost();
        }
        state.counters["pieces"] = static_cast<double>(scene.FindObjectsOfType<Project::Scripts::Elements::Money>().size());
    }
}
BENCHMARK(BM_UncollectedHallTenMinutes)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- type look-ups ----

struct Marker : Component {};
struct Filler : Component {};

// A look-up of the 10 components of one type among 10,000 others.
void BM_FindObjectsOfType(benchmark::State& state) {
    Scene scene;
    for (int i = 0; i < 10000; ++i) scene.CreateObject("f").AddComponent<Filler>();
    for (int i = 0; i < 10; ++i) scene.CreateObject("m").AddComponent<Marker>();
    scene.Step(kFrame);
    for (auto _ : state) benchmark::DoNotOptimize(scene.FindObjectsOfType<Marker>());
}
BENCHMARK(BM_FindObjectsOfType);

// A level of 100 objects (300 components) replaced `range(0)` times; then the look-up of its 100 markers
// and the heap in use.
void BM_FindAfterLevelChanges(benchmark::State& state) {
    const long heapBefore = g_liveBytes.load();
    auto scene = std::make_unique<Scene>();
    scene->RegisterScene(0, [](Scene& s) {
        SceneObject& level = s.CreateObject("Level");
        for (int i = 0; i < 100; ++i) {
            SceneObject& o = s.CreateObject("o", &level);
            o.AddComponent<Marker>();
            o.AddComponent<Filler>();
            o.AddComponent<BoxCollider>().SetTrigger(true);
        }
    });
    const int changes = static_cast<int>(state.range(0));
    for (int i = 0; i < changes; ++i) {
        scene->LoadScene(0);
        scene->Step(kFrame);
    }
    scene->Step(kFrame);
    for (auto _ : state) benchmark::DoNotOptimize(scene->FindObjectsOfType<Marker>());
    state.counters["live_KB"] = static_cast<double>(g_liveBytes.load() - heapBefore) / 1024.0;
}
BENCHMARK(BM_FindAfterLevelChanges)->Arg(10)->Arg(1000);

} // namespace
