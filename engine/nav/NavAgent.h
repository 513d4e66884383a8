#pragma once
// A walking agent: moves its object over the scene's navigation mesh towards its destination, turning to
// face where it walks. While the component is disabled or canMove is false the object is left alone, so
// positions set by other code stay put; on becoming able to move again the agent starts from wherever its
// object then stands. Moving the object's transform from outside while the agent walks teleports it.
//
// ReachedDestination: see NavCrowd.h. It is never true for a destination the agent cannot get to.
#include "engine/nav/NavCrowd.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class C> class Fields;
class NavSystem;

class NavAgent : public Component {
public:
    static void Reflect(Fields<NavAgent>& f);
    float speed = 3.5f;
    float acceleration = 8.f;
    float radius = 0.2f;
    float height = 1.8f;
    float endReachedDistance = 0.2f;
    float rotationSpeed = 720.f; // degrees per second; 0 turns at once
    bool avoidOthers = true;
    float separationWeight = 2.f; // how hard it keeps its distance from agents close by
    bool canMove = true;

    void SetDestination(const Vec3& destination);
    bool HasDestination() const { return _hasDestination; }
    Vec3 Destination() const { return _destination; }
    bool ReachedDestination() const;
    Vec3 Velocity() const;
    // Puts the agent (and its object) at `position`; onto the mesh when it can move.
    void Teleport(const Vec3& position);
    // On the mesh and able to move.
    bool IsOnMesh() const;

    ~NavAgent() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavSystem;
    NavAgentParams Params() const;
    // Brings the crowd agent in line with the component before a step.
    void Sync(NavCrowd& crowd);
    // Copies the crowd agent's walk onto the object after a step.
    void Apply(NavCrowd& crowd, float dt);
    void Attach(NavCrowd& crowd);

    NavSystem* _system = nullptr;
    NavAgentId _id;
    bool _attached = false;
    bool _moving = false; // the crowd agent is enabled
    NavAgentParams _pushed;
    Vec3 _written{0.f}; // the position this agent last gave its object
    bool _hasDestination = false;
    Vec3 _destination{0.f};
};

} // namespace Engine
