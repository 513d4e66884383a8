#pragma once
// Keeps the NavAgent on its object heading for a target object: each frame it sets the agent's
// destination to the target's world position. Without a target (or once it is destroyed) the agent keeps
// its last destination.
#include "engine/scene/Component.h"

namespace Engine {

class NavAgent;

class DestinationFollower : public Component {
public:
    void SetTarget(Transform* target);
    void SetTarget(Transform& target) { SetTarget(&target); }
    Transform* Target() const;

    void Awake() override;
    void Update() override;

private:
    Ref<SceneObject> _target;
    Ref<NavAgent> _agent;
};

} // namespace Engine
