/*
 * Builds the world that derived tests start from and moves it on at a fixed frame time. SetUp
 * prepares the shared parts first (resource root, game types, random seed) and only then makes
 * objects and loads the customer template. Tests add places with Point, then advance with
 * StepUntil to wait for an event or with Run for a set time. The helpers work on the one scene the
 * fixture holds.
 */
#pragma once
// A small walkable scene for the hall and customer tests: a 40 m floor with its graph and path graph
// manager, a customer manager making copies of tests/data/cinema/templates/customer.json at a spawn
// point, and a leave point. Stepped with a fixed frame time.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSurface.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/customer/CustomerManager.h"
#include "game/customer/CustomerMover.h"
#include "game/customer/PathfinderManager.h"

namespace CinemaTest {

constexpr float Dt = 1.f / 60.f;

class CinemaScene : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Resources::SetRoot(CINEMA_TEST_DATA_DIR "/cinema");
        Project::RegisterGameTypes();
        // A fixed seed makes random choices repeat from run to run.
        Engine::Random::Seed(11);

        Engine::SceneObject& floor = scene.CreateObject("Floor");
        floor.AddComponent<Engine::NavSurface>().size = {40, 0, 40};
        graph = &scene.CreateObject("Graph");
        graph->AddComponent<Engine::NavGraph>();
        graph->AddComponent<Project::Scripts::Customer::PathfinderManager>();

        spawn = &Point("Spawn", {-8, 0, -8});
        leave = &Point("Leave", {8, 0, -8});
        Engine::SceneObject& customers = scene.CreateObject("Customers");
        manager = &customers.AddComponent<Project::Scripts::Customer::CustomerManager>();
        manager->customerTemplates = {CustomerTemplate()};
        manager->customerSpawnPoint = spawn;
        manager->customerLeavePoint = leave;
    }
    // Runs before the members are destroyed, so the scene still exists here.
    void TearDown() override { Engine::Resources::Reset(); }

    Engine::Ref<Project::Scripts::Customer::CustomerMover>
    CustomerTemplate(const std::string& path = "templates/customer.json") {
        return templates.Load(path).GetComponent<Project::Scripts::Customer::CustomerMover>();
    }

    Engine::SceneObject& Point(const std::string& name, const Engine::Vec3& position,
                               Engine::SceneObject* parent = nullptr) {
        Engine::SceneObject& o = scene.CreateObject(name, parent);
        o.GetTransform().SetPosition(position);
        return o;
    }

    // Steps frames until `done` holds; the frames taken, or -1 after `seconds`.
    int StepUntil(const std::function<bool()>& done, float seconds) {
        // The step comes before the check, so a condition that already holds still costs one frame
        // and returns 1. A time shorter than Dt returns -1 without calling done.
        for (int i = 1; i <= static_cast<int>(seconds / Dt); ++i) {
            scene.Step(Dt);
            if (done()) return i;
        }
        return -1;
    }
    void Run(float seconds) {
        // Adding a half rounds to the nearest frame: 0.51 s is 30.6 frames and runs 31, not 30.
        for (int i = 0; i < static_cast<int>(seconds / Dt + 0.5f); ++i)
            scene.Step(Dt);
    }

    Engine::Scene scene;
    // Must stay declared after scene, because members are initialised in order of declaration.
    Engine::Templates& templates = scene.System<Engine::Templates>();
    Engine::SceneObject* graph = nullptr;
    Engine::SceneObject* spawn = nullptr;
    Engine::SceneObject* leave = nullptr;
    Project::Scripts::Customer::CustomerManager* manager = nullptr;
};

} // namespace CinemaTest
