/*
 * Checks how a physics step turns overlaps between a trigger volume and another collider into
 * enter and exit calls on the components of both objects. The fixture builds a scene with a box
 * volume and a round player that starts well away from it, and its listeners record what they hear
 * as text. A test changes a position, a switch or an object's existence, calls Step so that the
 * change is noticed, then compares the records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// An entry names the partner, not the owner: the area's listener records "enter player", the
// player's records "enter area".
struct Listener : Component {
    std::vector<std::string> events;
    void OnTriggerEnter(Collider& other) override { events.push_back("enter " + other.GetSceneObject().Name()); }
    void OnTriggerExit(Collider& other) override { events.push_back("exit " + other.GetSceneObject().Name()); }
};

struct TriggerTest : ::testing::Test {
    // Must stay the first member: the references below are initialised from it, in declaration
    // order.
    Scene scene;
    SceneObject& area = scene.CreateObject("area");
    SceneObject& player = scene.CreateObject("player");
    BoxCollider& areaBox = area.AddComponent<BoxCollider>();
    SphereCollider& playerSphere = player.AddComponent<SphereCollider>();
    Listener& areaListener = area.AddComponent<Listener>();
    Listener& playerListener = player.AddComponent<Listener>();

    void SetUp() override {
        areaBox.SetTrigger(true);
        // Half extents are 1, 0.5 and 1, so with a radius of 0.5 contact along x ends once the
        // centre passes 1.5.
        areaBox.SetSize({2, 1, 2});
        playerSphere.SetRadius(0.5f);
        player.SetTag("Player");
        player.GetTransform().SetPosition({10, 0, 0});
    }
    void Step() { scene.Step(0.02f); }
};

TEST_F(TriggerTest, EnterAndExitReachBothObjectsOncePerContact) {
    Step();
    EXPECT_TRUE(areaListener.events.empty());
    player.GetTransform().SetPosition({0.5f, 0, 0});
    Step();
    // A second step during the same overlap must add no further enter.
    Step();
    EXPECT_EQ(areaListener.events, (std::vector<std::string>{"enter player"}));
    EXPECT_EQ(playerListener.events, (std::vector<std::string>{"enter area"}));
    player.GetTransform().SetPosition({1.4f, 0, 0}); // sphere still touches the box edge at x = 1
    Step();
    EXPECT_EQ(areaListener.events.size(), 1u);
    player.GetTransform().SetPosition({1.6f, 0, 0});
    Step();
    EXPECT_EQ(areaListener.events, (std::vector<std::string>{"enter player", "exit player"}));
}

TEST_F(TriggerTest, RotatedBoxesAreTestedByTheirShape) {
    // Turned by 45 degrees, the box has a face across the x-z diagonal at distance 1. A centre at
    // (1.2, 1.2) lies 1.70 along it, a gap of 0.70 that the radius cannot bridge; at (0.9, 0.9) it
    // lies 1.27 along, a gap of 0.27, so they touch.
    area.GetTransform().SetEulerAngles({0, 45, 0});
    player.GetTransform().SetPosition({1.2f, 0, 1.2f}); // inside the bounds, outside the turned box
    Step();
    EXPECT_TRUE(areaListener.events.empty());
    player.GetTransform().SetPosition({0.9f, 0, 0.9f});
    Step();
    EXPECT_EQ(areaListener.events.size(), 1u);
}

TEST_F(TriggerTest, EnablingAVolumeUnderAStandingObjectBeginsAContact) {
    areaBox.SetEnabled(false);
    player.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(areaListener.events.empty());
    areaBox.SetEnabled(true);
    Step();
    EXPECT_EQ(areaListener.events, (std::vector<std::string>{"enter player"}));
    areaBox.SetEnabled(false);
    Step();
    EXPECT_EQ(areaListener.events, (std::vector<std::string>{"enter player", "exit player"}))
        << "a disabled volume ends its contacts";
}

// A disabled component of either object hears nothing of a contact; an enabled one beside it hears it.
TEST_F(TriggerTest, ADisabledComponentGetsNoEnterOrExit) {
    struct Case {
        const char* name;
        SceneObject& side;
        const char* other;
    } cases[] = {{"on the volume", area, "player"}, {"on the entering object", player, "area"}};
    for (const Case& c : cases) {
        // New listeners for each case, so their records hold this case's contact alone.
        Listener& enabled = c.side.AddComponent<Listener>();
        Listener& disabled = c.side.AddComponent<Listener>();
        disabled.SetEnabled(false);
        player.GetTransform().SetPosition({0, 0, 0});
        Step();
        player.GetTransform().SetPosition({10, 0, 0});
        Step();
        EXPECT_EQ(enabled.events, (std::vector<std::string>{std::string("enter ") + c.other,
                                                            std::string("exit ") + c.other}))
            << c.name;
        EXPECT_TRUE(disabled.events.empty()) << c.name;
    }
}

TEST_F(TriggerTest, TwoSolidCollidersReportNothingAndDestroyedOnesAreForgotten) {
    areaBox.SetTrigger(false);
    player.GetTransform().SetPosition({0, 0, 0});
    Step();
    EXPECT_TRUE(areaListener.events.empty());
    // The two already overlap, so becoming a trigger is enough to begin a contact without
    // movement.
    areaBox.SetTrigger(true);
    Step();
    EXPECT_EQ(areaListener.events.size(), 1u);
    scene.Destroy(player);
    Step();
    Step();
    EXPECT_EQ(areaListener.events.size(), 1u) << "no exit from an object that is gone";
    EXPECT_EQ(scene.System<PhysicsSystem>().Colliders().size(), 1u);
}

} // namespace
