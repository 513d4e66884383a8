#include "engine/motor/CharacterMotor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/FieldRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace Engine {

void CharacterMotor::Reflect(Fields<CharacterMotor>& f) {
    f.Field("radius", &CharacterMotor::radius);
    f.Field("height", &CharacterMotor::height);
    f.Field("maxSpeed", &CharacterMotor::maxSpeed);
    f.Field("acceleration", &CharacterMotor::acceleration);
    f.Field("turnSpeed", &CharacterMotor::turnSpeed);
    f.Field("groundHeight", &CharacterMotor::groundHeight);
}

namespace {

constexpr int kResolvePasses = 4;
constexpr float kSkin = 1e-4f; // pushed this much beyond contact so the next pass sees no overlap

Vec3 Flat(const Vec3& v) {
    return {v.x, 0.f, v.z};
}

// Horizontal push that takes a vertical cylinder (centre `p` on its base, radius r, height h) out of the
// box; zero when they don't meet.
Vec3 PushOutOfBox(const BoxCollider& box, const Vec3& p, float r, float h) {
    Vec3 centre, half;
    Quat rotation;
    box.WorldBox(centre, half, rotation);
    Vec3 bmin, bmax;
    box.Bounds(bmin, bmax);
    if (bmax.y <= p.y || bmin.y >= p.y + h) return Vec3(0.f);
    // The point of the character's axis nearest the box's centre height stands for the character.
    const Vec3 axisPoint(p.x, std::clamp(centre.y, p.y, p.y + h), p.z);
    const Quat inverse = glm::inverse(rotation);
    const Vec3 local = inverse * (axisPoint - centre);
    const Vec3 closest = glm::clamp(local, -half, half);
    const Vec3 away = Flat(rotation * (local - closest));
    const float distance = glm::length(away);
    if (distance > 1e-6f) {
        if (distance >= r) return Vec3(0.f);
        return away / distance * (r - distance + kSkin);
    }
    // The axis is inside the box: leave by the nearer of its horizontal faces.
    Vec3 best(0.f);
    float bestDepth = INFINITY;
    for (int axis : {0, 2}) {
        for (float sign : {-1.f, 1.f}) {
            Vec3 normal(0.f);
            normal[axis] = sign;
            const Vec3 worldNormal = Flat(rotation * normal);
            const float flatLength = glm::length(worldNormal);
            if (flatLength < 1e-4f) continue;
            const float depth = (half[axis] - sign * local[axis]) / flatLength + r;
            if (depth < bestDepth) {
                bestDepth = depth;
                best = worldNormal / flatLength * (depth + kSkin);
            }
        }
    }
    return best;
}

Vec3 PushOutOfSphere(const SphereCollider& sphere, const Vec3& p, float r, float h) {
    Vec3 centre;
    float sr;
    sphere.WorldSphere(centre, sr);
    const float dy = centre.y - std::clamp(centre.y, p.y, p.y + h);
    if (std::fabs(dy) >= sr) return Vec3(0.f);
    const float reach = r + std::sqrt(sr * sr - dy * dy); // the sphere's horizontal radius at that height
    Vec3 away = Flat(p - centre);
    const float distance = glm::length(away);
    if (distance >= reach) return Vec3(0.f);
    if (distance < 1e-6f) return Vec3(reach + kSkin, 0.f, 0.f); // dead centre: any way out will do
    return away / distance * (reach - distance + kSkin);
}

} // namespace

Vec3 CharacterMotor::CharacterForward() const {
    const Vec3 f = Math::Normalize(Flat(GetTransform().Forward()));
    return Math::SqrMagnitude(f) > 0.f ? f : Math::Forward();
}

void CharacterMotor::OnEnable() {
    GetScene().System<CharacterMotorSystem>().Add(*this);
}
void CharacterMotor::OnDisable() {
    GetScene().System<CharacterMotorSystem>().Remove(*this);
    _velocity = Vec3(0.f);
}

bool CharacterMotor::IsOwn(const Collider& c) const {
    return c.GetTransform().IsChildOf(GetTransform()) || &c.GetSceneObject() == &GetSceneObject();
}

void CharacterMotor::Resolve(const PhysicsSystem& physics, Vec3& position) {
    for (int pass = 0; pass < kResolvePasses; ++pass) {
        _nearby.clear();
        physics.QuerySolid(position - Vec3(radius, 0.f, radius), position + Vec3(radius, height, radius),
                           _nearby);
        bool moved = false;
        for (Collider* c : _nearby) {
            if (IsOwn(*c)) continue;
            Vec3 push(0.f);
            if (auto* box = dynamic_cast<BoxCollider*>(c))
                push = PushOutOfBox(*box, position, radius, height);
            else if (auto* sphere = dynamic_cast<SphereCollider*>(c))
                push = PushOutOfSphere(*sphere, position, radius, height);
            if (Math::SqrMagnitude(push) == 0.f) continue;
            position += push;
            // Keep only the part of the velocity that runs along the obstacle.
            const Vec3 normal = glm::normalize(push);
            const float into = glm::dot(_velocity, normal);
            if (into < 0.f) _velocity -= into * normal;
            moved = true;
        }
        if (!moved) break;
    }
}

void CharacterMotor::Simulate(float dt) {
    Transform& t = GetTransform();

    // Turn.
    const Vec3 look = Math::Normalize(Flat(_inputs.lookVector));
    if (Math::SqrMagnitude(look) > 0.f) {
        const Quat target = Math::LookRotation(look);
        if (turnSpeed <= 0.f) {
            t.SetRotation(target);
        } else {
            const Quat current = t.Rotation();
            const float angle = Math::Angle(current, target);
            const float step = turnSpeed * dt;
            t.SetRotation(angle <= step ? target : Math::Slerp(current, target, step / angle));
        }
    }

    // Velocity.
    Vec3 wanted = Flat(_inputs.moveVector);
    if (const float speed = glm::length(wanted); speed > maxSpeed && speed > 0.f) wanted *= maxSpeed / speed;
    if (acceleration <= 0.f) {
        _velocity = wanted;
    } else {
        const Vec3 change = wanted - _velocity;
        const float length = glm::length(change);
        const float step = acceleration * dt;
        _velocity = length <= step ? wanted : _velocity + change * (step / length);
    }

    // Move in steps no longer than half the radius, so thin walls can't be skipped over.
    Vec3 position = t.Position();
    position.y = groundHeight;
    const Vec3 displacement = _velocity * dt;
    const float distance = glm::length(displacement);
    const float maxStep = std::max(radius * 0.5f, 1e-3f);
    const int steps = distance > 0.f ? std::min(1000, static_cast<int>(std::ceil(distance / maxStep))) : 0;
    const PhysicsSystem* physics = GetScene().FindSystem<PhysicsSystem>();
    if (physics) Resolve(*physics, position); // something may have been placed onto the character
    for (int i = 0; i < steps; ++i) {
        // The velocity may have been turned along a wall by the last step; so is the rest of the way.
        position += _velocity * (dt / static_cast<float>(steps));
        if (physics) Resolve(*physics, position);
    }
    position.y = groundHeight;
    t.SetPosition(position);
}

void CharacterMotorSystem::Add(CharacterMotor& m) {
    for (const auto& r : _motors)
        if (r.Get() == &m) return;
    _motors.emplace_back(m);
}

void CharacterMotorSystem::Remove(CharacterMotor& m) {
    std::erase_if(_motors, [&](const Ref<CharacterMotor>& r) { return !r || r.Get() == &m; });
}

void CharacterMotorSystem::AnimationPhase() {
    const float dt = Time::DeltaTime();
    if (dt <= 0.f) return;
    _scratch = _motors; // a motor's move may enable or disable others
    for (const auto& m : _scratch)
        if (m && m->IsActiveAndEnabled()) m->Simulate(dt);
}

} // namespace Engine
