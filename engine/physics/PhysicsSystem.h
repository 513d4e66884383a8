#pragma once
// Trigger contacts of one scene. Each physics step it finds the overlapping collider pairs in which at
// least one collider is a trigger, and reports pairs that began (OnTriggerEnter) and ended
// (OnTriggerExit) to the active components of both objects. A pair also ends when one of its colliders is
// disabled or its object hidden or destroyed; enabling a collider inside another volume begins a contact at
// the next step, so a character already standing on a counter is noticed when its trigger is switched on.
//
// Pairs are only considered when each collider's contact layers include the other's layer, so pieces that
// can never react to each other (money lying in a heap) are never tested. Colliders are grouped by layer,
// trigger flag and contact layers. A collider whose placement and fields are as at the last step rests in
// its group's grid on x/z, and its contacts with other resting colliders are kept as they were;
// only the colliders that changed are swept against each other and looked up in the resting grids of the
// groups they can meet. A collider is told of its changes (its transform's and its own fields') when they
// happen and queues itself once, so a heap lying still costs a step nothing and a step grows with the
// moving colliders and their real candidates.
#include <cstdint>
#include <vector>

#include "engine/physics/RestingGrid.h"
#include "engine/scene/Scene.h"

namespace Engine {

class Collider;

class PhysicsSystem final : public SceneSystem {
public:
    explicit PhysicsSystem(Scene&) {}
    void PhysicsStep() override;

    void Add(Collider& c);
    void Remove(Collider& c);
    // The collider's placement or shape changed: it is refreshed and looked up again at the next step.
    void Queue(Collider& c);
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    // Solid (non-trigger) colliders whose bounds meet the box, appended in the order of Colliders(); for the
    // character motor. Still ones are looked up in the resting grids, so a query costs by what lies near it;
    // only colliders changed since the last step are measured again.
    void QuerySolid(const Vec3& min, const Vec3& max, std::vector<Collider*>& out) const;

private:
    struct Pair {
        Ref<Collider> a, b;
        uint64_t key;
    };
    static void Deliver(Collider& self, Collider& other, bool enter);

    struct Group {
        int layer;
        bool trigger;
        uint32_t mask;
        std::vector<uint32_t> partners; // groups whose colliders this group's colliders may touch
        std::vector<Collider*> active;  // sweep of the changed colliders: those that may still reach along x
        bool scanned = false;           // some group has this one as a partner
        RestingGrid resting;
    };
    void Refresh(Collider& c);
    uint32_t GroupOf(const Collider& c);
    void AddResting(Collider& c);
    void RemoveResting(Collider& c);
    void Found(Collider& a, Collider& b);
    void Sweep(Collider& c);
    void QueryResting(Collider& c);

    std::vector<Collider*> _colliders;
    std::vector<Collider*> _queued;  // changed since the last step, once each
    std::vector<Collider*> _changed; // refreshed at the last step, by the lower x bound
    std::vector<Group> _groups;
    std::vector<uint32_t> _solidGroups; // groups of non-trigger colliders
    std::vector<Pair> _contacts, _standing, _found, _dropped, _ended, _began;
    uint64_t _step = 0;
    bool _removed = false; // a collider left since the last step
    uint32_t _nextId = 1;
    uint64_t _nextOrder = 0; // places the colliders in the order they joined, as in _colliders
};

} // namespace Engine
