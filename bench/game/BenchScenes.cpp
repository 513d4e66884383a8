/*
 * Generates the benchmark scenes and watches how customers walk in them. A scene constructor
 * resets the shared resources and random seed, lays a floor with a navigation graph, then fills it
 * from the shipped templates. The caller then alternates the scene's Step, which does the scripted
 * player or walker work and advances one fixed frame, with StuckWatch::Sample, which reads the
 * agents as that frame left them. Resources and the random generator are shared by the whole
 * process, so building a second scene resets what the first was built on.
 */
#include "bench/game/BenchScenes.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "engine/data/SettingsAsset.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSurface.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameTypes.h"
#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/customer/CustomerManager.h"
#include "game/customer/PathfinderManager.h"
#include "game/elements/Money.h"
#include "game/managers/LevelManager.h"

using namespace Engine;
using Project::Scripts::Areas::Cinema;

namespace Bench {

namespace {

const char* const CustomerFiles[] = {"templates/customer_a.json", "templates/customer_b.json",
                                     "templates/customer_c.json", "templates/customer_d.json"};

// The fixed seed makes each scene draw the same random sequence, so runs can be compared. Types
// are registered and the asset root is set before any template is loaded.
std::unique_ptr<Scene> NewScene() {
    Project::RegisterGameTypes();
    Resources::Reset();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    Random::Seed(7);
    return std::make_unique<Scene>();
}

// The crowd tuning the main scene ships with, as a template of its own.
const SceneObject& ShippedCrowdTuning(Templates& templates) {
    // The tuning is read from the shipped scene at run time, so edits there reach the benchmarks.
    // A missing or malformed file makes the parse throw.
    std::ifstream in(std::string(CINEMA_ASSETS_DIR) + "/scenes/main.json");
    const nlohmann::json main = nlohmann::json::parse(in);
    nlohmann::json tuning = {{"name", "CrowdTuning"}, {"components", nlohmann::json::array()}};
    // Objects without a component list fall back to an empty array and are passed over.
    for (const auto& object : main["objects"])
        for (const auto& component : object.value("components", nlohmann::json::array()))
            if (component.value("type", std::string()) == "NavCrowdTuning")
                tuning["components"].push_back(component);
    return templates.LoadFromText("crowd_tuning.json", tuning.dump());
}

// A floor of `size` metres with the main scene's graph settings.
void AddFloor(Scene& scene, const Vec3& center, const Vec3& size, bool tuned) {
    if (tuned) Instantiate(ShippedCrowdTuning(scene.System<Templates>()));
    SceneObject& floor = scene.CreateObject("Floor");
    floor.GetTransform().SetPosition(center);
    floor.AddComponent<NavSurface>().size = size;
    SceneObject& graph = scene.CreateObject("PathGraph");
    auto& nav = graph.AddComponent<NavGraph>();
    nav.cellSize = 0.15f;
    nav.agentRadius = 0.3f;
    nav.scanOnStart = false;
    graph.AddComponent<Project::Scripts::Customer::PathfinderManager>();
}

SceneObject& Point(Scene& scene, const char* name, const Vec3& at) {
    SceneObject& o = scene.CreateObject(name);
    o.GetTransform().SetPosition(at);
    return o;
}

} // namespace

void StuckWatch::Count(const NavAgent& agent) {
    // The count rises on each call, but only the first call writes the text. One customer can add
    // more than once, for example by standing still and later exceeding the walk limit.
    if (++_stuck > 1) return;
    const Vec3 at = agent.GetTransform().Position(), to = agent.Destination();
    _firstStuck = agent.GetSceneObject().Name() + " at (" + std::to_string(at.x) + ", " +
                  std::to_string(at.z) + ") going to (" + std::to_string(to.x) + ", " + std::to_string(to.z) +
                  ")";
}

// Does nothing when no walk is running, so a walk is recorded once. With 2.5 s walked at the
// previous sample and a dt of 0.5, it records 3 s.
void StuckWatch::Finish(Entry& e, float dt) {
    if (e.walked < 0.f) return;
    const float seconds = e.walked + dt; // it arrived during this frame
    ++_walks;
    _walkSeconds += seconds;
    _longest = std::max(_longest, seconds);
    e.walked = -1.f;
}

void StuckWatch::Sample(Scene& scene, float dt) {
    // The scenes remove a customer only once it has arrived at the leave point.
    for (auto it = _entries.begin(); it != _entries.end();) {
        // Entries of vanished agents go before new agents are added. The key is a bare address, so
        // an agent created at a reused address would otherwise inherit the old entry. It also
        // keeps the dereference in the loop below valid.
        if (it->second.agent) {
            ++it;
            continue;
        }
        Finish(it->second, dt);
        it = _entries.erase(it);
    }
    for (NavAgent* agent : scene.FindObjectsOfType<NavAgent>())
        if (!_entries.contains(agent))
            _entries.emplace(agent, Entry{Ref<NavAgent>(agent), agent->GetTransform().Position()});
    _walking = 0;
    for (auto& [key, e] : _entries) {
        const NavAgent& agent = *e.agent;
        const Vec3 at = agent.GetTransform().Position();
        const bool walking = agent.IsActiveAndEnabled() && agent.canMove && agent.HasDestination() &&
                             !agent.ReachedDestination();
        _walking += walking;
        if (!walking) {
            // Only an arrival is recorded; a walk cut short by disabling the agent or losing its
            // destination is dropped.
            if (agent.IsActiveAndEnabled() && agent.ReachedDestination()) Finish(e, dt);
            e.walked = -1.f;
        } else if (e.walked < 0.f || agent.Destination() != e.walkTo) {
            // A destination changed midway also restarts the clock, and the unfinished walk is not
            // recorded.
            e.walked = 0.f;
            e.walkTo = agent.Destination();
        }
        if (walking) {
            e.walked += dt;
            // True only in the frame that crosses the limit. With a limit of 60 and a dt of 0.5,
            // it counts at 60.5 but not at 61, where the previous value is already above 60.
            if (e.walked > _longestWalk && e.walked - dt <= _longestWalk) Count(agent);
        }
        // Distance is measured from the anchor, not along the path, so shuffling within half a
        // metre still adds up as standing. Leaving that circle rearms the count.
        if (!walking || glm::length(at - e.anchor) > 0.5f) {
            e.anchor = at;
            e.still = 0.f;
            e.counted = false;
            continue;
        }
        e.still += dt;
        if (e.still > _window && !e.counted) {
            e.counted = true;
            Count(agent);
        }
    }
}

HallsScene::HallsScene(int halls, bool collectMoney, bool tuned)
    : _scene(NewScene()), _collectMoney(collectMoney) {
    Scene& scene = *_scene;
    Templates& templates = scene.System<Templates>();
    // Halls in rows of four, their open sides towards the spawn, with 4 m wide streets between them.
    const int columns = halls < 4 ? halls : 4;
    // Rounds up: 5 halls give 4 columns and 2 rows. At least one hall is required, as zero columns
    // could not divide.
    const int rows = (halls + columns - 1) / columns;
    const float width = static_cast<float>(columns) * 13.5f, depth = static_cast<float>(rows) * 15.f;
    // For 4 halls the floor spans x from -31 to 31 and z from -9 to 16, which keeps the spawn and
    // leave points, at x -29 and 29, 2 m inside its edges.
    AddFloor(scene, {0, 0, depth / 2 - 4}, {width + 8, 0, depth + 10}, tuned);

    SceneObject& levels = scene.CreateObject("Levels");
    templates.LoadFromText("level.json", R"({"name": "Level"})");
    levels.AddComponent<Project::Scripts::Managers::LevelManager>().levels = {templates.File("level.json")};

    SceneObject& customers = scene.CreateObject("Customers");
    auto& manager = customers.AddComponent<Project::Scripts::Customer::CustomerManager>();
    for (const char* file : CustomerFiles)
        manager.customerTemplates.push_back(
            templates.Load(file).GetComponent<Project::Scripts::Customer::CustomerMover>());
    manager.customerSpawnPoint = &Point(scene, "Spawn", {-width / 2 - 2, 0, -6});
    manager.customerLeavePoint = &Point(scene, "Leave", {width / 2 + 2, 0, -6});

    const SceneObject& hallTemplate = templates.Load("templates/hall.json");
    for (int i = 0; i < halls; ++i) {
        // Columns are centred on x = 0, rows run along z. Of 8 halls, number 5 is in column 1, row
        // 1, at x -6.75, z 15.
        const Vec3 at{(static_cast<float>(i % columns) - (columns - 1) / 2.f) * 13.5f, 0,
                      static_cast<float>(i / columns) * 15.f};
        SceneObject& hall = Instantiate(hallTemplate, at, Math::Identity());
        hall.SetName("Hall" + std::to_string(i));
        auto* cinema = hall.GetComponent<Cinema>();
        for (const auto& area : cinema->foodDropAreas)
            if (area) area->GetSceneObject().SetActive(true);
        cinema->moviePlayer->duration = 8.f;
        _halls.emplace_back(*cinema);
    }
}

HallsScene::~HallsScene() {
    // The scene is released by hand because members are otherwise destroyed after this body, when
    // the resources would already be reset.
    _scene.reset();
    Resources::Reset();
}

void HallsScene::Step() {
    // The show starts once every row of a hall is seated: it stands in for the player serving them.
    for (const auto& ref : _halls) {
        Cinema* hall = ref.Get();
        if (!hall || hall->IsVideoPlaying()) continue;
        bool seated = true;
        // A missing area leaves the hall unseated, so the loop below can use each area without a
        // check.
        for (const auto& area : hall->foodDropAreas)
            seated = seated && area && area->SitCustomerCount() == static_cast<int>(area->chairs.size());
        if (seated) {
            for (const auto& area : hall->foodDropAreas)
                area->SetNeedComplete(true);
            hall->StartMovie();
        }
    }
    // 600 frames of 1/60 s are 10 s. The frame counter advances only when money is collected.
    if (_collectMoney && ++_frame % 600 == 0)
        for (auto* money : _scene->FindObjectsOfType<Project::Scripts::Elements::Money>())
            _scene->Destroy(money->GetSceneObject());
    _scene->Step(Frame);
}

int HallsScene::MoneyPieces() const {
    return static_cast<int>(_scene->FindObjectsOfType<Project::Scripts::Elements::Money>().size());
}

CrowdScene::CrowdScene(int customers, bool tuned) : _scene(NewScene()) {
    Scene& scene = *_scene;
    Templates& templates = scene.System<Templates>();
    // The 20 m minimum applies up to 100 customers, so smaller crowds get more room each; 1000
    // customers get a side of about 63 m.
    const float side = std::max(20.f, std::sqrt(4.f * static_cast<float>(customers)));
    _half = side / 2 - 2;
    AddFloor(scene, {0, 0, 0}, {side, 0, side}, tuned);
    scene.Step(Frame);
    // AddFloor turns off the scan at start, so the graph is scanned here, before any customer gets
    // a destination.
    scene.FindObjectOfType<NavGraph>()->Rescan();
    for (int i = 0; i < customers; ++i) {
        const SceneObject& proto = templates.Load(CustomerFiles[i % 4]);
        // Braces fix the order of the two draws, x before z, which keeps positions repeatable for
        // the seed.
        const Vec3 at{Random::Range(-_half, _half), 0, Random::Range(-_half, _half)};
        SceneObject& customer = Instantiate(proto, at, Math::Identity());
        auto* agent = customer.GetComponent<NavAgent>();
        // Walked by the benchmark, not by the customer's own routines.
        if (auto* mover = customer.GetComponent<Project::Scripts::Customer::CustomerMover>())
            mover->SetEnabled(false);
        _agents.emplace_back(*agent);
    }
}

CrowdScene::~CrowdScene() {
    _scene.reset();
    Resources::Reset();
}

void CrowdScene::Step() {
    // New destinations are given before the frame runs, so an arrival stays visible to a sample
    // taken between two steps.
    for (const auto& ref : _agents)
        if (NavAgent* agent = ref.Get(); agent && (!agent->HasDestination() || agent->ReachedDestination()))
            agent->SetDestination({Random::Range(-_half, _half), 0, Random::Range(-_half, _half)});
    _scene->Step(Frame);
}

} // namespace Bench
