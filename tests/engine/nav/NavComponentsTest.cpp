/*
 * Exercises the navigation components together in one small scene: surfaces and colliders feed a
 * NavGraph, which builds a mesh, and a NavAgent walks it towards the target its
 * DestinationFollower is given. The fixture only builds the objects and steps nothing, so a test
 * can still change the scene before the graph's first scan. After that scan, changes to the scene
 * reach the mesh through Rescan. The tests cover arrival, being stopped and moved by hand,
 * removal, which geometry blocks the way, and crowd settings.
 */
#include <gtest/gtest.h>

#include "engine/nav/DestinationFollower.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavCrowdTuning.h"
#include "engine/nav/NavGraph.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

constexpr float Dt = 1.f / 60.f;

// Ignores height, so a point on the mesh and a point on the floor can be compared even if their y
// differs slightly.
float Horizontal(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// A 20 m x 20 m floor, an optional wall across it at x = 0, a graph, a walker at (-6, 0, 2) following a
// target at (6, 0, -2).
class NavComponentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& floor = scene.CreateObject("Floor");
        auto& f = floor.AddComponent<NavSurface>();
        f.size = {20, 0, 20};

        wall = &scene.CreateObject("Wall");
        wall->GetTransform().SetEulerAngles({0, 90, 0}); // its length (x) turned onto z
        auto& w = wall->AddComponent<NavSurface>();
        w.kind = NavSurfaceKind::Obstacle;
        // 22 long across a floor of 20, so it sticks out by 1 at each end and leaves no gap to
        // walk round.
        w.size = {22, 1, 0.4f};
        w.center = {0, 0.5f, 0};

        graph = &scene.CreateObject("Graph").AddComponent<NavGraph>();

        target = &scene.CreateObject("Target");
        target->GetTransform().SetPosition({6, 0, -2});

        walker = &scene.CreateObject("Walker");
        walker->GetTransform().SetPosition({-6, 0, 2});
        agent = &walker->AddComponent<NavAgent>();
        follower = &walker->AddComponent<DestinationFollower>();
    }

    // Steps frames until the agent reports arrival; the frames taken, or -1.
    int StepUntilReached(float seconds) {
        for (int i = 1; i <= static_cast<int>(seconds / Dt); ++i) {
            scene.Step(Dt);
            // Checked after the step, so the result counts from 1 and a value above 0 means
            // arrival.
            if (agent->ReachedDestination()) return i;
        }
        return -1;
    }

    Scene scene;
    SceneObject* wall = nullptr;
    SceneObject* target = nullptr;
    SceneObject* walker = nullptr;
    NavGraph* graph = nullptr;
    NavAgent* agent = nullptr;
    DestinationFollower* follower = nullptr;
};

} // namespace

TEST_F(NavComponentsTest, SurfaceBoxFollowsItsTransform) {
    SceneObject& parent = scene.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 1, 2});
    SceneObject& child = scene.CreateObject("Table", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalEulerAngles({0, 30, 0});
    auto& s = child.AddComponent<NavSurface>();
    s.size = {1, 2, 3};
    s.center = {0, 1, 0};
    const NavBox box = s.WorldBox();
    // The child's local x of 1 is doubled by the parent's scale and added to the parent's 10,
    // giving 12. The size scales the same way, from 1 and 3 to 2 and 6. The parent's x and z
    // scales are equal, so the 30 degree turn carries over without distortion.
    EXPECT_NEAR(box.center.x, 12.f, 1e-4f);
    EXPECT_NEAR(box.center.y, 1.f, 1e-4f);
    EXPECT_NEAR(box.size.x, 2.f, 1e-4f);
    EXPECT_NEAR(box.size.z, 6.f, 1e-4f);
    EXPECT_NEAR(box.yawDegrees, 30.f, 1e-3f);
}

TEST_F(NavComponentsTest, WalkerNeverArrivesThroughAWallAndArrivesOnceItIsGone) {
    scene.Step(Dt); // Start scans the graph
    follower->SetTarget(target->GetTransform());
    EXPECT_EQ(StepUntilReached(8.f), -1);
    // Failing to arrive is not enough: the walker also has to be on its own side of the wall,
    // which stands at x = 0.
    EXPECT_LT(walker->GetTransform().Position().x, 0.f);

    // No frame is stepped before the rescan, so the graph has to notice the inactive wall when it
    // collects its geometry. The second call finds the same input as the first and reports no
    // change.
    wall->SetActive(false);
    const NavRescanResult first = graph->Rescan();
    const NavRescanResult second = graph->Rescan(); // several rescans in one frame cost one
    EXPECT_TRUE(first.meshChanged);
    EXPECT_FALSE(second.inputChanged);

    ASSERT_GT(StepUntilReached(10.f), 0);
    const Vec3 at = walker->GetTransform().Position();
    EXPECT_LE(Horizontal(at, {6, 0, -2}), agent->endReachedDistance);
    EXPECT_NEAR(at.y, 0.f, 0.02f);
}

TEST_F(NavComponentsTest, WalkerFacesWhereItWalksAndArrivesAfterOneFrameWhenAlreadyThere) {
    // Switched off before the first step, so the first scan already sees an open floor.
    wall->SetActive(false);
    scene.Step(Dt);
    follower->SetTarget(target->GetTransform());
    for (int i = 0; i < 60; ++i)
        scene.Step(Dt);
    const Vec3 velocity = agent->Velocity();
    // Has to hold before the next line, because normalizing a zero velocity yields NaN. A dot
    // product of 0.95 allows about 18 degrees between facing and walking direction.
    ASSERT_GT(glm::length(velocity), 1.f);
    EXPECT_GT(glm::dot(walker->GetTransform().Forward(), glm::normalize(velocity)), 0.95f);
    ASSERT_GT(StepUntilReached(10.f), 0);

    // A target under its feet: arrival is reported in the very next frame.
    SceneObject& near = scene.CreateObject("Near");
    near.GetTransform().SetPosition(walker->GetTransform().Position() + Vec3(0.05f, 0, 0));
    follower->SetTarget(near.GetTransform());
    // Setting a new target must clear the earlier arrival at once. Otherwise the check after the
    // step could pass on the old result.
    EXPECT_FALSE(agent->ReachedDestination());
    scene.Step(Dt);
    EXPECT_TRUE(agent->ReachedDestination());
}

TEST_F(NavComponentsTest, StoppedWalkerStaysExactlyWhereItWasPut) {
    wall->SetActive(false);
    scene.Step(Dt);
    follower->SetTarget(target->GetTransform());
    for (int i = 0; i < 30; ++i)
        scene.Step(Dt);

    // Seated: off the mesh and above the floor, as a chair's seat is.
    const Vec3 seat{-2.5f, 0.45f, 3.25f};
    // Two ways of stopping the agent must behave alike: first its canMove flag, then disabling the
    // component. Each round undoes its own change at the end so that the next starts from a moving
    // agent.
    for (const bool byComponent : {false, true}) {
        if (byComponent)
            agent->SetEnabled(false);
        else
            agent->canMove = false;
        walker->GetTransform().SetPosition(seat);
        for (int i = 0; i < 60; ++i)
            scene.Step(Dt);
        // Compared exactly, so even a small pull back towards the mesh or the floor fails. The
        // same must hold after the rescan below.
        EXPECT_EQ(walker->GetTransform().Position(), seat) << (byComponent ? "disabled" : "canMove false");
        EXPECT_FALSE(agent->ReachedDestination());
        graph->Rescan();
        scene.Step(Dt);
        EXPECT_EQ(walker->GetTransform().Position(), seat);
        if (byComponent)
            agent->SetEnabled(true);
        else
            agent->canMove = true;
    }

    // Standing up at floor height, it walks on from there.
    walker->GetTransform().SetPosition({seat.x, 0, seat.z});
    scene.Step(Dt);
    // The walker has to go on from where it was put. A jump back to the place where it was stopped
    // would exceed 0.2. The target was never set again, so the follower must still hold it.
    EXPECT_LT(Horizontal(walker->GetTransform().Position(), seat), 0.2f);
    EXPECT_GT(StepUntilReached(10.f), 0);
}

TEST_F(NavComponentsTest, RemovedWalkerLeavesTheCrowd) {
    scene.Step(Dt);
    NavSystem& nav = scene.System<NavSystem>();
    EXPECT_EQ(nav.AgentCount(), 1);
    EXPECT_EQ(nav.Crowd().AgentCount(), 1);
    scene.Destroy(*walker);
    // The counts are read after a step, so the removal has until the end of that frame to reach
    // both the system and its crowd.
    scene.Step(Dt);
    EXPECT_EQ(nav.AgentCount(), 0);
    EXPECT_EQ(nav.Crowd().AgentCount(), 0);
}

TEST_F(NavComponentsTest, SolidCollidersAreObstaclesButTriggersAndWalkersAreNot) {
    wall->SetActive(false);
    SceneObject& crate = scene.CreateObject("Crate");
    crate.GetTransform().SetPosition({4, 0.5f, 4});
    crate.AddComponent<BoxCollider>().SetSize({2, 1, 2});
    SceneObject& zone = scene.CreateObject("Zone");
    zone.GetTransform().SetPosition({-4, 0.5f, -4});
    auto& trigger = zone.AddComponent<BoxCollider>();
    trigger.SetSize({2, 1, 2});
    trigger.SetTrigger(true);
    walker->AddComponent<BoxCollider>().SetSize({0.5f, 1.8f, 0.5f});
    SceneObject& player = scene.CreateObject("Player");
    player.AddComponent<BoxCollider>();
    // This collider is solid, so without the Ignore surface on the same object it would count as
    // an obstacle.
    player.AddComponent<NavSurface>().kind = NavSurfaceKind::Ignore;

    const NavGeometry g = graph->CollectGeometry();
    // Only the crate is left: the wall is inactive, the zone is a trigger, the walker's box
    // belongs to an agent and the player is ignored.
    ASSERT_EQ(g.obstacles.size(), 1u);
    EXPECT_NEAR(g.obstacles[0].center.x, 4.f, 1e-4f);
    graph->Rescan();
    const auto inCrate = graph->Mesh().NearestPoint({4, 0, 4});
    ASSERT_TRUE(inCrate);
    // The crate covers x and z from 3 to 5, so its nearest side is 1 away from the centre and any
    // walkable point must lie farther out.
    EXPECT_GT(Horizontal(*inCrate, {4, 0, 4}), 1.f);
    const auto inZone = graph->Mesh().NearestPoint({-4, 0, -4});
    ASSERT_TRUE(inZone);
    EXPECT_LT(Horizontal(*inZone, {-4, 0, -4}), 0.01f);
}

TEST_F(NavComponentsTest, CrowdTuningFromDataReachesTheCrowdAndOutlivesANewMesh) {
    auto& tuning = scene.CreateObject("Tuning").AddComponent<NavCrowdTuning>();
    NavSystem& nav = scene.System<NavSystem>();
    EXPECT_EQ(nav.Crowd().Settings(), NavCrowdSettings{}) << "enabled with the defaults";
    tuning.neighbourRange = 5.f;
    tuning.avoidanceRings = 1;
    tuning.stepInterval = 0.05f;
    tuning.Apply();
    EXPECT_EQ(nav.Crowd().Settings(), tuning.Settings());
    graph->cellSize = 0.2f; // new mesh settings start a new mesh and crowd
    graph->Rescan();
    // Crowd() is asked again each time because the rescan may have replaced the crowd; a reference
    // kept from before would be to the old one.
    EXPECT_EQ(nav.Crowd().Settings().neighbourRange, 5.f);
    EXPECT_EQ(nav.Crowd().Settings().avoidanceRings, 1);
    EXPECT_EQ(nav.Crowd().Settings().stepInterval, 0.05f);
}
