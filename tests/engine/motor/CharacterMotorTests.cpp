/*
 * Walks a CharacterMotor through a bare scene in fixed 1/60 s frames and compares where it ends up
 * with distances worked out by hand. Inputs are a move vector, whose length is the speed, and a
 * look vector; they stay in force until the next SetInputs call, so a test sets them once and then
 * steps. Obstacles are colliders placed by Wall or by the test itself, and the motor must stay its
 * own radius away from them.
 */
#include <gtest/gtest.h>

#include "engine/motor/CharacterMotor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 60.f;

struct MotorTest : ::testing::Test {
    Scene scene;
    // Each of these references is initialized from a member above it, so the declaration order
    // matters.
    SceneObject& player = scene.CreateObject("Player");
    CharacterMotor& motor = player.AddComponent<CharacterMotor>();
    Transform& t = player.GetTransform();

    // The position is the centre and the size is the full extent: z 1.5 with size 1 gives faces at
    // z = 1 and z = 2.
    BoxCollider& Wall(const Vec3& position, const Vec3& size) {
        auto& wall = scene.CreateObject("Wall");
        wall.GetTransform().SetPosition(position);
        auto& box = wall.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
};

TEST_F(MotorTest, WalksStraightOnTheGroundAtTheRequestedSpeed) {
    t.SetPosition({0, 0.7f, 0});
    // 60 frames are one second, so a speed of 3 ends at x = 3. The height 5 in the move vector and
    // the starting height 0.7 must both have no effect.
    motor.SetInputs({{3, 5, 0}, {1, 0, 0}});
    Frames(60);
    EXPECT_NEAR(t.Position().x, 3.f, 1e-3);
    EXPECT_FLOAT_EQ(t.Position().y, 0.f) << "kept on the ground whatever the move vector's height";
    EXPECT_NEAR(t.Position().z, 0.f, 1e-5);
}

TEST_F(MotorTest, ZeroMoveStopsAtOnce) {
    motor.SetInputs({{0, 0, 4}, {0, 0, 1}});
    Frames(10);
    const Vec3 stoppedAt = t.Position();
    EXPECT_GT(stoppedAt.z, 0.5f);
    motor.SetInputs({{0, 0, 0}, {0, 0, 0}});
    Frames(10);
    EXPECT_EQ(t.Position(), stoppedAt);
    EXPECT_EQ(motor.Velocity(), Vec3(0.f));
}

TEST_F(MotorTest, AccelerationReachesTheSpeedGradually) {
    motor.acceleration = 10.f;
    motor.SetInputs({{5, 0, 0}, {}});
    Frames(6); // 0.1 s: at most 1 unit/s gained
    EXPECT_NEAR(motor.Velocity().x, 1.f, 1e-3);
    // 1.1 s in total would allow a speed of 11 at this acceleration, so the result also shows that
    // the requested 5 is the cap.
    Frames(60);
    EXPECT_NEAR(motor.Velocity().x, 5.f, 1e-4);
}

TEST_F(MotorTest, SlidesAlongAWallPushedDiagonallyIntoIt) {
    // A wall along x whose near face is at z = 1.
    Wall({0, 1, 1.5f}, {20, 2, 1});
    motor.SetInputs({{2, 0, 2}, {1, 0, 1}});
    for (int i = 0; i < 120; ++i) {
        scene.Step(kFrame);
        ASSERT_LE(t.Position().z, 1.f - motor.radius + 1e-3f) << "entered the wall in frame " << i;
    }
    EXPECT_NEAR(t.Position().z, 1.f - motor.radius, 1e-3) << "stays against the wall";
    // The x part of the move is 2 units/s over 120 frames, or 2 s, which gives 4 if the wall takes
    // away only the z part.
    EXPECT_NEAR(t.Position().x, 4.f, 1e-2) << "the part along the wall is kept";
}

TEST_F(MotorTest, FastMoveDoesNotTunnelThroughAThinWall) {
    Wall({0, 1, 1}, {20, 2, 0.05f});
    // One frame covers 20 / 60 = 0.33 units, over six times the wall's thickness of 0.05, so
    // checking only the end position of each frame could miss the wall.
    motor.SetInputs({{0, 0, 20}, {}});
    Frames(30);
    EXPECT_LT(t.Position().z, 1.f);
}

TEST_F(MotorTest, SphereAndRotatedBoxBlockToo) {
    auto& ball = scene.CreateObject("Ball");
    ball.GetTransform().SetPosition({0, 0.5f, 3});
    ball.AddComponent<SphereCollider>().SetRadius(1.f);
    motor.SetInputs({{0, 0, 3}, {}});
    Frames(120);
    const Vec3 p = t.Position();
    EXPECT_GE(glm::length(Vec3(p.x, 0, p.z - 3)), motor.radius + 1.f - 1e-3f);

    // The move input from the ball part is still in force. The turned crate points a corner
    // towards the walker, and starting 0.2 to the side makes it meet a slanted face and not the
    // corner head-on.
    t.SetPosition({10.2f, 0, 0});
    BoxCollider& crate = Wall({10, 0.5f, 3}, {2, 1, 2});
    crate.GetTransform().SetEulerAngles({0, 45, 0});
    const Quat inverse = glm::inverse(crate.GetTransform().Rotation());
    for (int i = 0; i < 120; ++i) {
        scene.Step(kFrame);
        // Turns the walker's position into the crate's own axes, where the crate reaches 1 unit
        // each way in x and z. Using the crate's centre height 0.5 for both points makes the
        // height cancel out, so the distance to the clamped point is purely horizontal.
        const Vec3 local = inverse * (Vec3(t.Position().x, 0.5f, t.Position().z) - Vec3(10, 0.5f, 3));
        const Vec3 closest = glm::clamp(local, Vec3(-1), Vec3(1));
        ASSERT_GE(glm::length(local - closest), motor.radius - 1e-3f) << "inside the crate in frame " << i;
    }
    EXPECT_GT(t.Position().z, 1.f) << "walked up to the crate";
}

TEST_F(MotorTest, TriggersAndOwnCollidersDoNotBlock) {
    Wall({0, 1, 2}, {20, 2, 1}).SetTrigger(true);
    // This box surrounds the walker from the start, so it would stop every move if the motor
    // counted its own collider.
    player.AddComponent<BoxCollider>().SetSize({1, 2, 1});
    motor.SetInputs({{0, 0, 3}, {}});
    Frames(60);
    EXPECT_NEAR(t.Position().z, 3.f, 1e-3);
}

TEST_F(MotorTest, TurnsToTheLookVectorAndKeepsFacingOnZero) {
    motor.SetInputs({{}, {1, 0, 0}});
    scene.Step(kFrame);
    EXPECT_NEAR(motor.CharacterForward().x, 1.f, 1e-5);
    motor.SetInputs({{}, {0, 0, 0}});
    Frames(5);
    EXPECT_NEAR(motor.CharacterForward().x, 1.f, 1e-5);
    motor.SetInputs({{}, {0, 3, 0}}); // straight up has no direction on the ground
    Frames(5);
    EXPECT_NEAR(motor.CharacterForward().x, 1.f, 1e-5);
    EXPECT_NEAR(motor.CharacterForward().y, 0.f, 1e-6);
}

TEST_F(MotorTest, TurnSpeedLimitsTheTurnPerFrame) {
    motor.turnSpeed = 90.f;
    motor.SetInputs({{}, {1, 0, 0}}); // 90 degrees to the right of the initial forward (+z)
    Frames(30);
    const Vec3 f = motor.CharacterForward();
    // atan2(x, z) measures the angle from +z towards +x. 30 frames are 0.5 s, and 90 degrees per
    // second gives 45.
    EXPECT_NEAR(std::atan2(f.x, f.z) * 180.f / 3.14159265f, 45.f, 0.1f);
    Frames(40);
    EXPECT_NEAR(motor.CharacterForward().x, 1.f, 1e-4);
}

TEST_F(MotorTest, SameInputsGiveTheSamePath) {
    auto run = [](std::vector<Vec3>& path) {
        Scene s;
        auto& o = s.CreateObject("p");
        auto& m = o.AddComponent<CharacterMotor>();
        auto& w = s.CreateObject("w");
        w.GetTransform().SetPosition({0, 1, 2});
        w.AddComponent<BoxCollider>().SetSize({3, 2, 1});
        for (int i = 0; i < 90; ++i) {
            m.SetInputs({{std::sin(i * 0.1f) * 3, 0, 3}, {1, 0, 1}});
            s.Step(kFrame);
            path.push_back(o.GetTransform().Position());
        }
    };
    std::vector<Vec3> a, b;
    run(a);
    run(b);
    // Exact comparison without tolerance. Each run builds its own Scene, and the wall in the way
    // makes the collision handling part of what has to repeat.
    EXPECT_EQ(a, b);
}

} // namespace
