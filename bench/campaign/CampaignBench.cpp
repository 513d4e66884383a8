// Per-frame simulation cost of the largest level of the campaign, headless, with every row open, every
// helper hired and the halls running their shows. Run: build/release/bench_campaign
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "debug/DebugTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/customer/CustomerMover.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/staff/Helper.h"
#include "game/zones/LevelZone.h"
#include "game/zones/Zone.h"

using namespace Project::Scripts;

namespace {

constexpr float Frame = 1.f / 60.f;

void Run(Engine::Scene& scene, double seconds) {
    for (double t = 0; t < seconds; t += Frame)
        scene.Step(Frame);
}

// Opens every zone of the level but the level zone by standing on it with the wallet full.
void OpenEverything(Engine::Scene& scene) {
    Engine::SceneObject* player = scene.FindWithTag("Player");
    // Zones show one after another as the rows before them open: go round until none is left showing.
    bool opened = true;
    for (int round = 0; opened && round < 100; ++round) {
        opened = false;
        for (Zones::Zone* zone : scene.FindObjectsOfType<Zones::Zone>()) {
            if (dynamic_cast<Zones::LevelZone*>(zone) || !zone->GetSceneObject().ActiveInHierarchy())
                continue;
            opened = true;
            Player::PlayerMoney::AddMoney(zone->UnlockMoney());
            player->GetTransform().SetPosition(zone->GetTransform().Position());
            Run(scene, 8.0);
            player->GetTransform().SetPosition(Engine::Vec3(0.f));
            Run(scene, 0.2);
        }
    }
}

void BM_LargestLevelFrame(benchmark::State& state) {
    const auto store =
        std::filesystem::temp_directory_path() / ("cinema-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(store);
    Engine::Storage::SetDataDirectory(store.string());
    Engine::Storage::DeleteAll();
    Engine::Storage::SetInt(Managers::LevelManager::PrefsLevelKey, 11); // the twelfth level
    Engine::Random::Seed(1);
    Engine::Screen::SetSize(540, 960);
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
    {
        Engine::Scene scene;
        scene.System<Engine::Templates>().LoadScene("scenes/main.json");
        Run(scene, 0.5);
        OpenEverything(scene);
        Run(scene, 30.0); // customers in their seats, helpers at work
        int helpers = 0;
        for (auto* h : scene.FindObjectsOfType<Staff::Helper>())
            helpers += h->IsActiveAndEnabled();
        for (auto _ : state)
            scene.Step(Frame);
        state.counters["helpers"] = helpers;
        state.counters["customers"] =
            static_cast<double>(scene.FindObjectsOfType<Customer::CustomerMover>().size());
        state.SetLabel(scene.FindObjectOfType<Managers::LevelManager>()->GetCurrentLevelObject()->Name());
    }
    std::filesystem::remove_all(store);
}
BENCHMARK(BM_LargestLevelFrame)->Unit(benchmark::kMicrosecond)->Iterations(3600);

} // namespace
