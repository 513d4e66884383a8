#pragma once
// Box and sphere volumes on scene objects. A trigger collider reports enter and exit contacts with every
// other collider to the components of both objects, once per physics step; two solid colliders report
// nothing (solid colliders block the character motor and carve the navigation mesh instead).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Engine {

class Collider : public Component {
public:
    bool isTrigger = false;
    Vec3 center{0.f};
    // Contacts need each side's contactLayers to hold the other's layer (0-31); no contact layers means all.
    int layer = 0;
    std::vector<int> contactLayers;

    uint32_t ContactMask() const;

    // World-space bounds (axis-aligned).
    virtual void Bounds(Vec3& min, Vec3& max) const = 0;
    bool Overlaps(const Collider& other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class PhysicsSystem;
    // Box size or sphere radius: what, with the transform and the fields above, makes the world shape.
    // Read for every collider at every step, so it is not a virtual call.
    Vec3 ShapeSize() const;
    enum class Shape : uint8_t { Box, Sphere };
    explicit Collider(Shape shape) : _shape(shape) {}

    Shape _shape;
    uint32_t _physicsId = 0;
    bool _inPhysics = false;
    // What the physics system saw at the last step it refreshed this collider; the world bounds and the
    // group are refreshed only when one of these changed, so a collider lying still costs a comparison.
    struct Seen {
        uint32_t transformVersion = 0;
        bool trigger = false;
        int layer = 0;
        uint32_t mask = 0;
        Vec3 center{0.f}, shape{0.f};
    };
    Seen _seen;
    const Transform* _transform = nullptr; // its object's, which lives as long as the collider
    bool _fresh = true;   // added since the last step
    bool _resting = false; // in its group's resting list
    uint32_t _group = 0;
    uint64_t _changedAt = 0; // the step that last refreshed it
    Vec3 _min{0.f}, _max{0.f};
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Shape::Box) {}
    Vec3 size{1.f};
    void Bounds(Vec3& min, Vec3& max) const override;
    // Centre, half extents (scaled) and rotation in world space.
    void WorldBox(Vec3& centre, Vec3& halfExtents, Quat& rotation) const;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Shape::Sphere) {}
    float radius = 0.5f;
    void Bounds(Vec3& min, Vec3& max) const override;
    void WorldSphere(Vec3& centre, float& worldRadius) const;
};

inline uint32_t Collider::ContactMask() const {
    if (contactLayers.empty()) return UINT32_MAX;
    uint32_t mask = 0;
    for (int l : contactLayers)
        if (l >= 0 && l < 32) mask |= 1u << l;
    return mask;
}

inline Vec3 Collider::ShapeSize() const {
    if (_shape == Shape::Box) return static_cast<const BoxCollider&>(*this).size;
    return Vec3(static_cast<const SphereCollider&>(*this).radius);
}

} // namespace Engine
