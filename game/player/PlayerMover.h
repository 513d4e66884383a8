#pragma once
// Turns the on-screen joystick into movement: the stick becomes a direction on the ground relative to the
// main camera, handed to the character motor as a move vector and a smoothed look direction. The squared
// stick deflection also drives the animator's blend.
#include "engine/data/FieldRegistry.h"
#include "engine/motor/CharacterMotor.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/RectTransform.h" // FloatingJoystick::Reflect needs the complete type
#include "game/player/PlayerAnimator.h"

namespace Project::Scripts::Player {

class PlayerMover : public Engine::Component {
public:
    // Below this squared deflection the character turns but does not walk.
    static constexpr float DeadZone = 0.1f;

    float moveSpeed = 4.f;      // scale of the move vector
    float rotationSpeed = 15.f; // sharpness of the turn smoothing, per second
    // Maps the stick onto the ground: the camera's forward and right axes flattened and renormalised, so
    // a push moves the character at the same speed in every direction. Off: the camera axes as they are
    // (a tilted camera shortens pushes up and down the screen).
    bool stickOnGround = false;
    Engine::Ref<Engine::CharacterMotor> characterController;
    Engine::Ref<PlayerAnimator> playerAnimator;

    void Start() override;
    void Update() override;

    static void Reflect(Engine::Fields<PlayerMover>& f) {
        f.Field("moveSpeed", &PlayerMover::moveSpeed).Range(0, 5);
        f.Field("rotationSpeed", &PlayerMover::rotationSpeed).Range(0, 100);
        f.Field("stickOnGround", &PlayerMover::stickOnGround);
        f.Field("characterController", &PlayerMover::characterController);
        f.Field("playerAnimator", &PlayerMover::playerAnimator);
    }

    // The camera's forward and right axes laid flat on the ground, each of length 1. A camera looking
    // straight down takes its up axis for forward.
    static void GroundAxes(const Engine::Transform& camera, Engine::Vec3& forward, Engine::Vec3& right);

private:
    Engine::Ref<Engine::FloatingJoystick> _joystick;
    Engine::Ref<Engine::Camera> _mainCamera;
};

} // namespace Project::Scripts::Player
