#pragma once
// A kinematic character motor: each frame it walks its object on the ground by the move vector it was
// given and turns it towards the look vector, sliding along solid colliders instead of entering them.
//
//   motor.SetInputs({moveVector, lookVector}); // world units per second on the ground; a direction
//   Vec3 f = motor.CharacterForward();
//
// The motor moves once per frame, after every Update (so the order of components doesn't matter) and
// before LateUpdate (so a camera rig following in LateUpdate sees the new place). The character is a
// vertical cylinder of `radius` and `height` standing at `groundHeight`; inputs stay in force until the
// next SetInputs. Placing the object through its transform (a teleport) is fine: the motor starts from
// wherever the transform is.
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Engine {

template <class C> class Fields;
class Collider;
class PhysicsSystem;

struct CharacterInputs {
    Vec3 moveVector{0.f}; // world units per second; its y is ignored
    Vec3 lookVector{0.f}; // a direction; zero (or straight up) keeps the facing
};

class CharacterMotor : public Component {
public:
    static void Reflect(Fields<CharacterMotor>& f);
    float radius = 0.35f;
    float height = 1.8f;
    float maxSpeed = 20.f;    // the move vector is clamped to this length
    float acceleration = 0.f; // units per second squared towards the requested velocity; 0 = at once
    float turnSpeed = 0.f;    // degrees per second towards the look vector; 0 = at once
    float groundHeight = 0.f; // the character's feet stay at this world height

    void SetInputs(const CharacterInputs& inputs) { _inputs = inputs; }
    const CharacterInputs& Inputs() const { return _inputs; }
    // The character's world forward on the ground plane.
    Vec3 CharacterForward() const;
    Vec3 Velocity() const { return _velocity; }
    // Forgets the current velocity (e.g. after a teleport).
    void ResetVelocity() { _velocity = Vec3(0.f); }

    void OnEnable() override;
    void OnDisable() override;

    // One movement step of `dt` seconds; called by the motor system.
    void Simulate(float dt);

private:
    void Resolve(const PhysicsSystem& physics, Vec3& position);
    bool IsOwn(const Collider& c) const;

    CharacterInputs _inputs;
    Vec3 _velocity{0.f};
    std::vector<Collider*> _nearby;
};

// Moves every enabled motor of the scene once per frame.
class CharacterMotorSystem final : public SceneSystem {
public:
    explicit CharacterMotorSystem(Scene&) {}
    void Add(CharacterMotor& m);
    void Remove(CharacterMotor& m);
    void AnimationPhase() override;

private:
    std::vector<Ref<CharacterMotor>> _motors, _scratch;
};

} // namespace Engine
