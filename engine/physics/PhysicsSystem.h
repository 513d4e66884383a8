#pragma once
// Trigger contacts of one scene. Each physics step it finds the overlapping collider pairs in which at
// least one collider is a trigger, and reports pairs that began (OnTriggerEnter) and ended
// (OnTriggerExit) to the active components of both objects. A pair also ends when one of its colliders is
// disabled or its object hidden or destroyed; enabling a collider inside another volume begins a contact at
// the next step, so a character already standing on a counter is noticed when its trigger is switched on.
//
// Pairs are only considered when each collider's contact layers include the other's layer, so pieces that
// can never react to each other (money lying in a heap) are never tested. Colliders are grouped by layer,
// trigger flag and contact layers, and a sweep along x over colliders kept sorted from step to step tests a
// collider only against the groups it can meet: the cost grows with the colliders and their real
// candidates, not with every pair of a heap.
#include <cstdint>
#include <vector>

#include "engine/scene/Scene.h"

namespace Engine {

class Collider;

class PhysicsSystem final : public SceneSystem {
public:
    explicit PhysicsSystem(Scene&) {}
    void PhysicsStep() override;

    void Add(Collider& c);
    void Remove(Collider& c);
    const std::vector<Collider*>& Colliders() const { return _colliders; }
    // Solid (non-trigger) colliders whose bounds meet the box; for the character motor and navigation.
    void QuerySolid(const Vec3& min, const Vec3& max, std::vector<Collider*>& out) const;

private:
    struct Pair {
        Ref<Collider> a, b;
        uint64_t key;
    };
    static void Deliver(Collider& self, Collider& other, bool enter);

    struct Entry {
        Collider* collider;
        Vec3 min, max;
        uint32_t group;
    };
    struct Group {
        int layer;
        bool trigger;
        uint32_t mask;
        std::vector<uint32_t> partners; // groups whose colliders this group's colliders may touch
        std::vector<uint32_t> active;   // sweep: entries whose x range may still reach the current one
        bool scanned = false;           // some group has this one as a partner
    };
    uint32_t GroupOf(const Collider& c);
    void Candidates(uint32_t at);

    std::vector<Collider*> _colliders;
    std::vector<Entry> _sorted; // by the lower x bound of the last step
    std::vector<Group> _groups;
    std::vector<Pair> _contacts, _next, _ended, _began;
    uint32_t _nextId = 1;
};

} // namespace Engine
