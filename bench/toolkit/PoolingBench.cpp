// A pooled copy handed out and taken back, against making and destroying a copy of the same template:
// a root with four children, two registered components with fields.
#include <benchmark/benchmark.h>

#include "engine/data/Templates.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "toolkit/ToolkitTypes.h"
#include "toolkit/pooling/PoolingManager.h"

namespace {

// Builds the template as live objects in the given scene, so the returned reference is good only
// while that scene and the object exist. Only the first child gets a collider, which together with
// the root's makes the two components.
Engine::SceneObject& FiveObjectTemplate(Engine::Scene& scene) {
    Engine::SceneObject& root = scene.CreateObject("Crate");
    root.AddComponent<Engine::BoxCollider>().SetSize(Engine::Vec3(1, 2, 1));
    for (int i = 0; i < 4; ++i) {
        Engine::SceneObject& child = scene.CreateObject("Part" + std::to_string(i), &root);
        child.GetTransform().SetLocalPosition(Engine::Vec3(0.f, static_cast<float>(i), 0.f));
        if (i == 0) child.AddComponent<Engine::SphereCollider>().SetRadius(0.5f);
    }
    return root;
}

void PoolGetAndRelease(benchmark::State& state) {
    // Repeated in each benchmark, since a filter may select any one of them to run alone.
    Toolkit::RegisterToolkitTypes();
    Engine::Scene scene;
    Engine::SceneObject& original = FiveObjectTemplate(scene);
    Toolkit::PoolingManager& manager = Toolkit::PoolingManager::Instance();
    // The pool is made from the same object whose address GetObject is given below. It is created
    // before the loop, so its setup is not timed.
    manager.CreatePool(original, 1, 1, false, Toolkit::ObjectPool::NeverRelease);
    const Engine::Quat identity(1, 0, 0, 0);
    for (auto _ : state) {
        // Each copy goes back before the next is requested, so no more than one is out at a time.
        auto copy = manager.GetObject(&original, Engine::Vec3(1, 2, 3), identity);
        benchmark::DoNotOptimize(copy.get());
        manager.ReleaseObject(copy);
    }
}
BENCHMARK(PoolGetAndRelease)->Name("Pool.GetObjectAndRelease");

void InstantiateAndDestroy(benchmark::State& state) {
    Toolkit::RegisterToolkitTypes();
    Engine::Scene scene;
    Engine::SceneObject& original = FiveObjectTemplate(scene);
    const Engine::Quat identity(1, 0, 0, 0);
    for (auto _ : state) {
        Engine::SceneObject& copy = Engine::Instantiate(original, Engine::Vec3(1, 2, 3), identity);
        benchmark::DoNotOptimize(&copy);
        // Removes the copy within the same iteration, so the scene does not grow with the
        // iteration count.
        scene.DestroyImmediate(copy);
    }
}
BENCHMARK(InstantiateAndDestroy)->Name("Instantiate.AndDestroyImmediate");

// Deferred destruction as the game uses it: copies are made during a frame and go at its end.
void InstantiateAndDestroyPerFrame(benchmark::State& state) {
    Toolkit::RegisterToolkitTypes();
    Engine::Scene scene;
    Engine::SceneObject& original = FiveObjectTemplate(scene);
    const Engine::Quat identity(1, 0, 0, 0);
    constexpr int perFrame = 32;
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i)
            scene.Destroy(Engine::Instantiate(original, Engine::Vec3(1, 2, 3), identity));
        // The step ends the frame and with it the 32 copies, so their destruction is part of the
        // measured time; without it they would pile up across iterations.
        scene.Step(1.f / 60.f);
    }
    // Counts copies instead of frames, so the reported rate can be compared with that of
    // PoolPerFrame.
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(InstantiateAndDestroyPerFrame)->Name("Instantiate.AndDestroyAtFrameEnd/32");

void PoolPerFrame(benchmark::State& state) {
    Toolkit::RegisterToolkitTypes();
    Engine::Scene scene;
    Engine::SceneObject& original = FiveObjectTemplate(scene);
    Toolkit::PoolingManager& manager = Toolkit::PoolingManager::Instance();
    constexpr int perFrame = 32;
    // Sized for a whole frame, as all 32 copies are out together before the first goes back.
    manager.CreatePool(original, perFrame, perFrame, false, Toolkit::ObjectPool::NeverRelease);
    const Engine::Quat identity(1, 0, 0, 0);
    std::vector<std::shared_ptr<Toolkit::PoolableObject>> out;
    // Reserved ahead so that push_back does not allocate inside the timed loop.
    out.reserve(perFrame);
    for (auto _ : state) {
        for (int i = 0; i < perFrame; ++i)
            out.push_back(manager.GetObject(&original, Engine::Vec3(1, 2, 3), identity));
        for (auto& c : out)
            manager.ReleaseObject(c);
        // Drops this frame's shared pointers but keeps the vector's capacity for the next.
        out.clear();
        // Nothing is waiting for destruction here, but the same step is taken as in
        // InstantiateAndDestroyPerFrame, so both times include a frame of the scene.
        scene.Step(1.f / 60.f);
    }
    state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(PoolPerFrame)->Name("Pool.GetAndReleasePerFrame/32");

} // namespace
