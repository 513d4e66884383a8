#include "game/player/PlayerMover.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"

namespace Project::Scripts::Player {

using Engine::Vec3;

void PlayerMover::Start() {
    _mainCamera = Engine::Camera::Main();
}

void PlayerMover::GroundAxes(const Engine::Transform& camera, Vec3& forward, Vec3& right) {
    auto flat = [](Vec3 v) { return Vec3(v.x, 0.f, v.z); };
    constexpr float Tiny = 1e-6f;
    forward = flat(camera.Forward());
    if (Engine::Math::SqrMagnitude(forward) < Tiny) forward = flat(camera.Up());
    right = flat(camera.Right());
    if (Engine::Math::SqrMagnitude(right) < Tiny) right = Vec3(forward.z, 0.f, -forward.x);
    forward = Engine::Math::Normalize(forward);
    right = Engine::Math::Normalize(right);
}

void PlayerMover::Update() {
    if (!_joystick) _joystick = GetScene().FindObjectOfType<Engine::FloatingJoystick>();
    if (!_joystick) return; // no input until a joystick exists
    // A camera made after the character started (a new level's rig) is picked up here.
    if (!_mainCamera) _mainCamera = Engine::Camera::Main();

    Engine::FloatingJoystick& joystick = *_joystick;
    Vec3 d(0.f);
    if (joystick.GetSceneObject().ActiveSelf()) {
        const float v = joystick.Vertical();
        const float h = joystick.Horizontal();
        // Without a camera the stick maps onto the world axes.
        Vec3 forward = _mainCamera ? _mainCamera->GetTransform().Forward() : Engine::Math::Forward();
        Vec3 right = _mainCamera ? _mainCamera->GetTransform().Right() : Engine::Math::Right();
        // Otherwise the camera axes are used as they are, so a tilted camera shortens forward pushes.
        if (stickOnGround && _mainCamera) GroundAxes(_mainCamera->GetTransform(), forward, right);
        d.x = forward.x * v + right.x * h;
        d.z = forward.z * v + right.z * h;
    } else {
        joystick.OnPointerUp(nullptr);
    }

    Vec3 move = Vec3(d.x, 0.f, d.z) * moveSpeed;
    const Vec3 current =
        characterController ? characterController->CharacterForward() : GetTransform().Forward();
    const float factor = 1.f - std::exp(-rotationSpeed * Engine::Time::DeltaTime());
    const Vec3 look = Engine::Math::Normalize(Engine::Math::Slerp(current, Vec3(d.x, 0.f, d.z), factor));

    const Engine::Vec2 direction = joystick.Direction();
    const float deflection = direction.x * direction.x + direction.y * direction.y;
    if (deflection < DeadZone) move = Vec3(0.f);

    if (playerAnimator) playerAnimator->SetAnimationSpeed(deflection);
    if (characterController) characterController->SetInputs({move, look});
}

} // namespace Project::Scripts::Player
