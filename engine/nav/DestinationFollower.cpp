#include "engine/nav/DestinationFollower.h"

#include "engine/nav/NavAgent.h"

namespace Engine {

void DestinationFollower::SetTarget(Transform* target) {
    _target = target ? &target->Object() : nullptr;
    // Right away, so the agent never reports arrival at the previous target after this call.
    if (_target && _agent) _agent->SetDestination(_target->GetTransform().Position());
}

Transform* DestinationFollower::Target() const {
    return _target ? &_target->GetTransform() : nullptr;
}

void DestinationFollower::Awake() {
    _agent = GetComponent<NavAgent>();
}

void DestinationFollower::Update() {
    if (!_agent) _agent = GetComponent<NavAgent>();
    if (_target && _agent) _agent->SetDestination(_target->GetTransform().Position());
}

} // namespace Engine
