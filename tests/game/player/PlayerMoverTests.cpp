/*
 * Drives PlayerMover with a simulated joystick and checks what it hands to the character motor and
 * the animator. MoverScene wires the character, a main camera and the stick; Push sets a
 * deflection, a scene step lets the mover read it, and Sent shows the resulting move and look
 * vectors. Stick directions are taken relative to the camera, so its tilt and yaw decide the
 * expected world directions. A push has no effect on Sent until the next step, and the stick stays
 * held between pushes.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FloatingJoystick.h"
#include "game/GameTypes.h"
#include "game/player/PlayerAnimator.h"
#include "game/player/PlayerMover.h"

using namespace Engine;
using Project::Scripts::Player::PlayerAnimator;
using Project::Scripts::Player::PlayerMover;

namespace {

constexpr float MoveSpeed = 4.f;

// A character facing +x, a camera looking along +z tilted down by `tilt` degrees, and (optionally) a
// joystick whose axes equal the drag offset in pixels.
struct MoverScene {
    explicit MoverScene(float tilt = 0.f, bool withJoystick = true) {
        Project::RegisterGameTypes();
        SceneObject& character = scene.CreateObject("Player");
        character.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
        motor = &character.AddComponent<CharacterMotor>();
        animator = &character.AddComponent<Animator>();
        // The states carry only names, since these tests look at the speed parameter and not at a
        // pose.
        animator->states.resize(2);
        animator->states[0].name = "WalkTree";
        animator->states[1].name = "StackTree";
        animator->parameters.resize(1);
        animator->parameters[0].name = "speed";
        playerAnimator = &character.AddComponent<PlayerAnimator>();
        playerAnimator->animationStateMachine = animator;
        mover = &character.AddComponent<PlayerMover>();
        mover->moveSpeed = MoveSpeed;
        mover->rotationSpeed = 10.f;
        mover->characterController = motor;
        mover->playerAnimator = playerAnimator;

        SceneObject& camera = scene.CreateObject("Camera");
        // Marks the camera that stick directions are measured against; the ground test later
        // reaches it through Camera::Main() to turn it.
        camera.SetTag("MainCamera");
        camera.AddComponent<Camera>();
        camera.GetTransform().SetEulerAngles(Vec3(tilt, 0, 0));
        if (withJoystick) AddJoystick();
        scene.Step(Frame);
    }
    void AddJoystick() {
        joystick = &scene.CreateObject("Joystick").AddComponent<FloatingJoystick>();
        joystick->handleRange = 1.f;
    }
    // Presses at the origin and drags to (h, v).
    void Push(float h, float v) {
        // The press keeps the event's default position, so the drag position below is also the
        // offset from the press. Nothing releases the stick afterwards, and joystick must already
        // exist.
        PointerEventData down;
        joystick->OnPointerDown(&down);
        PointerEventData drag;
        drag.position = Vec2(h, v);
        joystick->OnDrag(&drag);
    }
    const CharacterInputs& Sent() const { return motor->Inputs(); }
    float Length(const Vec3& v) const { return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z); }

    static constexpr float Frame = 1.f / 60.f;
    Scene scene;
    CharacterMotor* motor;
    Animator* animator;
    PlayerAnimator* playerAnimator;
    PlayerMover* mover;
    // Stays null when the scene is built without a joystick, so AddJoystick has to come before
    // Push.
    FloatingJoystick* joystick = nullptr;
};

// The smallest stick deflection whose square is not below the dead zone.
float SmallestMovingDeflection() {
    // The rounded root, squared again in float, can land just below DeadZone, so the loop climbs
    // one representable float at a time. It steps towards 1 and therefore needs a DeadZone of at
    // most 1.
    float v = std::sqrt(PlayerMover::DeadZone);
    while (v * v < PlayerMover::DeadZone)
        v = std::nextafter(v, 1.f);
    return v;
}

TEST(PlayerMoverTest, WithoutAJoystickNothingIsSentUntilOneAppears) {
    MoverScene s(0.f, false);
    // Plants a marker that the mover would not produce itself. If it survives two frames, the
    // mover sent nothing at all, not even a zero vector.
    s.motor->SetInputs({Vec3(9, 0, 9), Vec3(0, 0, 1)});
    s.scene.Step(MoverScene::Frame);
    s.scene.Step(MoverScene::Frame);
    EXPECT_EQ(s.Sent().moveVector, Vec3(9, 0, 9));
    s.AddJoystick();
    s.scene.Step(MoverScene::Frame);
    // An untouched joystick does make the mover send, and its zero vector replaces the marker.
    EXPECT_EQ(s.Sent().moveVector, Vec3(0.f));
}

TEST(PlayerMoverTest, InsideTheDeadZoneTheCharacterTurnsButDoesNotWalk) {
    MoverScene s;
    s.Push(0.f, 0.3f); // squared 0.09
    s.scene.Step(MoverScene::Frame);
    EXPECT_EQ(s.Sent().moveVector, Vec3(0.f));
    EXPECT_GT(s.Sent().lookVector.z, 0.01f); // from +x towards the stick's +z
    EXPECT_NEAR(s.Length(s.Sent().lookVector), 1.f, 1e-5f);
    // The animator receives the squared deflection even inside the dead zone, here 0.09, although
    // the move vector is zero.
    EXPECT_FLOAT_EQ(s.animator->GetFloat("speed"), 0.3f * 0.3f);

    const float edge = SmallestMovingDeflection();
    s.Push(0.f, edge);
    s.scene.Step(MoverScene::Frame);
    // Speed is not rescaled from the edge of the dead zone: walking begins at the deflection times
    // MoveSpeed instead of growing from zero.
    EXPECT_NEAR(s.Length(s.Sent().moveVector), edge * MoveSpeed, 1e-4f);
    EXPECT_FLOAT_EQ(s.animator->GetFloat("speed"), edge * edge);
}

TEST(PlayerMoverTest, AnExactlyReversedStickTurnsTheCharacterAround) {
    MoverScene s;
    // Exact opposites are the hard case for turning, because a straight blend from +x to -x passes
    // through a zero vector and gives no side to turn to.
    s.Push(-1.f, 0.f); // the character faces +x
    for (int i = 0; i < 60; ++i) {
        s.scene.Step(MoverScene::Frame);
        // Checked on each frame because a half turn about a horizontal axis would also end at -x,
        // but would tip the character over on the way.
        ASSERT_NEAR(s.Sent().lookVector.y, 0.f, 1e-5f) << "frame " << i;
    }
    const Vec3 facing = s.motor->CharacterForward();
    // A forward x below -0.99 means the character is within about 8 degrees of -x after one
    // second.
    EXPECT_LT(facing.x, -0.99f) << facing.x << ", " << facing.z;
    EXPECT_NEAR(facing.y, 0.f, 1e-5f);
}

TEST(PlayerMoverTest, ATiltedCameraShortensForwardPushesOnly) {
    MoverScene s(45.f);
    s.Push(0.f, 1.f);
    s.scene.Step(MoverScene::Frame);
    // At 45 degrees of tilt the camera's forward keeps only cos 45 = 0.7071 of its length on the
    // ground, so a full push gives about 2.83 instead of 4.
    EXPECT_NEAR(s.Length(s.Sent().moveVector), 0.7071f * MoveSpeed, 1e-3f);
    EXPECT_NEAR(s.Sent().moveVector.z, 0.7071f * MoveSpeed, 1e-3f);
    EXPECT_EQ(s.Sent().moveVector.y, 0.f);
    // Tilting turns the camera about its own right axis, which stays horizontal, so a sideways
    // push keeps its full speed.
    s.Push(1.f, 0.f);
    s.scene.Step(MoverScene::Frame);
    EXPECT_NEAR(s.Length(s.Sent().moveVector), MoveSpeed, 1e-4f);
    EXPECT_NEAR(s.Sent().moveVector.x, MoveSpeed, 1e-4f);
}

TEST(PlayerMoverTest, OnTheGroundEveryPushOfTheStickWalksAtTheSameSpeed) {
    // Cameras tilted down, turned about the vertical axis, and looking straight down.
    struct Case {
        float tilt, yaw;
    };
    // At a tilt of 90 the camera's forward has no horizontal part, so flattening and normalizing
    // it could not give a ground direction.
    for (const Case c : {Case{62.f, 0.f}, Case{45.f, 30.f}, Case{90.f, 0.f}}) {
        MoverScene s(c.tilt);
        s.mover->stickOnGround = true;
        // The constructor applies only the tilt, so the yaw is added here, before the first push.
        Camera::Main()->GetTransform().SetEulerAngles(Vec3(c.tilt, c.yaw, 0));
        const float yaw = glm::radians(c.yaw);
        // Ground axes for the yaw alone: 30 degrees gives forward (0.5, 0, 0.866) and right
        // (0.866, 0, -0.5).
        const Vec3 forward(std::sin(yaw), 0, std::cos(yaw)), right(std::cos(yaw), 0, -std::sin(yaw));
        // All four sticks have length 1, the diagonal included, so the expected speed is the full
        // 4. With no yaw, (-0.6, 0.8) becomes (-2.4, 0, 3.2).
        for (const Vec2 stick : {Vec2(0, 1), Vec2(1, 0), Vec2(0, -1), Vec2(-0.6f, 0.8f)}) {
            s.Push(stick.x, stick.y);
            s.scene.Step(MoverScene::Frame);
            const Vec3 move = s.Sent().moveVector;
            const Vec3 want = (forward * stick.y + right * stick.x) * MoveSpeed;
            EXPECT_NEAR(move.x, want.x, 1e-3f)
                << c.tilt << " " << c.yaw << " stick " << stick.x << "," << stick.y;
            EXPECT_NEAR(move.z, want.z, 1e-3f)
                << c.tilt << " " << c.yaw << " stick " << stick.x << "," << stick.y;
            EXPECT_EQ(move.y, 0.f);
        }
    }
}

TEST(PlayerMoverTest, HidingTheJoystickStopsAtOnceReleasesItAndKeepsTheFacing) {
    MoverScene s;
    s.Push(0.f, 1.f);
    s.scene.Step(MoverScene::Frame);
    // Confirms the character is really walking, otherwise the zero vector after hiding would prove
    // nothing.
    ASSERT_GT(s.Length(s.Sent().moveVector), 1.f);
    s.scene.Step(MoverScene::Frame);
    // Taken before hiding, as the direction the character must keep once the stick is gone.
    const Vec3 facing = s.motor->CharacterForward();
    s.joystick->GetSceneObject().SetActive(false);
    s.scene.Step(MoverScene::Frame);
    EXPECT_EQ(s.Sent().moveVector, Vec3(0.f));
    // Push never lifts the pointer, so the release can only come from hiding the joystick.
    EXPECT_FALSE(s.joystick->IsHeld());
    // The look vector must still be the old facing: a zero look would leave a difference of length
    // 1 and fail.
    EXPECT_LT(s.Length(s.Sent().lookVector - Math::Normalize(facing)), 1e-4f);
}

} // namespace
