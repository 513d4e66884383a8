#pragma once
// Trigger contacts of one scene. Each physics step it finds the overlapping collider pairs in which at
// least one collider is a trigger, and reports pairs that began (OnTriggerEnter) and ended
// (OnTriggerExit) to the active components of both objects. A pair also ends when one of its colliders is
// disabled or its object hidden or destroyed; enabling a collider inside another volume begins a contact at
// the next step, so a character already standing on a counter is noticed when its trigger is switched on.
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

    struct Bounds {
        Vec3 min, max;
    };
    std::vector<Collider*> _colliders;
    std::vector<Bounds> _bounds;
    std::vector<Pair> _contacts, _next, _ended, _began;
    std::vector<uint32_t> _order;
    uint32_t _nextId = 1;
};

} // namespace Engine
