/*
 * Ties an object's transform to its agent in a NavCrowd, with changes going both ways. Enabling
 * registers with the scene's NavSystem; Attach then creates the crowd agent, Sync carries setting
 * and transform changes into the crowd, and Apply brings the simulated position and heading back.
 * The last position exchanged, kept in _written, is how Sync tells an outside move from the
 * agent's own.
 */
#include "engine/nav/NavAgent.h"

#include <algorithm>

#include "engine/data/FieldRegistry.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"

namespace Engine {

void NavAgent::Reflect(Fields<NavAgent>& f) {
    f.Field("speed", &NavAgent::speed);
    f.Field("acceleration", &NavAgent::acceleration);
    f.Field("radius", &NavAgent::radius);
    f.Field("height", &NavAgent::height);
    f.Field("endReachedDistance", &NavAgent::endReachedDistance);
    f.Field("rotationSpeed", &NavAgent::rotationSpeed);
    f.Field("avoidOthers", &NavAgent::avoidOthers);
    f.Field("separationWeight", &NavAgent::separationWeight);
    f.Field("canMove", &NavAgent::canMove);
}

namespace {
// Below this a velocity (m/s) does not turn the agent, so it keeps its facing when it stops.
constexpr float TurnSpeedThreshold = 0.05f;
} // namespace

// Covers destruction while still registered; after OnDisable the pointer is null and nothing
// happens here.
NavAgent::~NavAgent() {
    if (_system) _system->Unregister(*this);
}

NavAgentParams NavAgent::Params() const {
    NavAgentParams p;
    p.speed = speed;
    p.acceleration = acceleration;
    p.radius = radius;
    p.height = height;
    p.endReachedDistance = endReachedDistance;
    p.avoidOthers = avoidOthers;
    p.separationWeight = separationWeight;
    return p;
}

void NavAgent::OnEnable() {
    _system = &GetScene().System<NavSystem>();
    _system->Register(*this);
}

void NavAgent::OnDisable() {
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

void NavAgent::Attach(NavCrowd& crowd) {
    const Vec3 position = GetTransform().Position();
    _pushed = Params();
    _id = crowd.AddAgent(position, _pushed);
    _attached = true;
    _moving = canMove;
    if (!_moving) {
        crowd.Disable(_id);
        crowd.Warp(_id, position); // a disabled agent keeps the exact point
    }
    // A destination set before there was a crowd agent was only stored, so it is handed over now.
    if (_hasDestination) crowd.SetDestination(_id, _destination);
    _written = position;
}

void NavAgent::Sync(NavCrowd& crowd) {
    if (!_attached) return;
    if (const NavAgentParams p = Params(); !(p == _pushed)) {
        crowd.SetParams(_id, p);
        _pushed = p;
    }
    const Vec3 position = GetTransform().Position();
    // While canMove stays false, transform moves are not forwarded; Enable later receives wherever
    // the object then stands.
    if (canMove != _moving) {
        _moving = canMove;
        if (_moving)
            crowd.Enable(_id, position);
        else
            crowd.Disable(_id);
        _written = position;
    } else if (_moving && position != _written) {
        crowd.Warp(_id, position);
        _written = position;
    }
}

void NavAgent::Apply(NavCrowd& crowd, float dt) {
    if (!_attached || !_moving || !crowd.IsOnMesh(_id)) return;
    Transform& t = GetTransform();
    t.SetPosition(crowd.Position(_id));
    // Read back because Sync compares exactly: any rounding inside the transform would otherwise
    // pass for an outside move and warp the agent.
    _written = t.Position();

    const Vec3 v = crowd.Velocity(_id);
    const Vec3 flat{v.x, 0.f, v.z};
    if (glm::length(flat) < TurnSpeedThreshold) return;
    const Quat facing = Math::LookRotation(flat);
    if (rotationSpeed <= 0.f) {
        t.SetRotation(facing);
        return;
    }
    const Quat current = t.Rotation();
    const float angle = Math::Angle(current, facing);
    const float step = rotationSpeed * dt;
    // With rotationSpeed 180 and dt 0.02 the step is 3.6 degrees, so a 90 degree turn slerps by
    // 0.04. Taking the facing outright when angle <= step prevents overshoot and a division by
    // zero angle.
    t.SetRotation(angle <= step ? facing : Math::Slerp(current, facing, step / angle));
}

void NavAgent::SetDestination(const Vec3& destination) {
    _hasDestination = true;
    _destination = destination;
    if (_attached && _system) _system->Crowd().SetDestination(_id, destination);
}

// False while canMove is off or the component is disabled, even if the object stands on its
// destination.
bool NavAgent::ReachedDestination() const {
    return _attached && _moving && _system && _system->Crowd().ReachedDestination(_id);
}

Vec3 NavAgent::Velocity() const {
    return _attached && _moving && _system ? _system->Crowd().Velocity(_id) : Vec3(0.f);
}

bool NavAgent::IsOnMesh() const {
    return _attached && _moving && _system && _system->Crowd().IsOnMesh(_id);
}

void NavAgent::Teleport(const Vec3& position) {
    Transform& t = GetTransform();
    t.SetPosition(position);
    // Recording the new place here keeps the next Sync from warping a second time.
    _written = t.Position();
    if (_attached && _system) _system->Crowd().Warp(_id, _written);
}

} // namespace Engine
