#pragma once
// Box and sphere volumes on scene objects. A trigger collider reports enter and exit contacts with every
// other collider to the components of both objects, once per physics step; two solid colliders report
// nothing (solid colliders block the character motor and carve the navigation mesh instead).
//
// The fields that make the world shape are set through setters (and by data, copies and inspectors through
// the field registry, which tells the collider too), so the physics system hears of every change when it
// happens and a collider lying still costs it nothing.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/RestingGrid.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Engine {

template <class C> class Fields;
class PhysicsSystem;

class Collider : public Component, private PlacementListener {
public:
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool trigger);
    Vec3 Center() const { return center; }
    void SetCenter(const Vec3& c);
    // Contacts need each side's contact layers to hold the other's layer (0-31); no contact layers means all.
    int Layer() const { return layer; }
    void SetLayer(int l);
    const std::vector<int>& ContactLayers() const { return contactLayers; }
    void SetContactLayers(std::vector<int> layers);

    uint32_t ContactMask() const;

    // World-space bounds (axis-aligned).
    virtual void Bounds(Vec3& min, Vec3& max) const = 0;
    bool Overlaps(const Collider& other) const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    friend class PhysicsSystem;
    friend class RestingGrid;
    Collider() = default;
    // Something that makes the world shape changed: refresh it at the next step.
    void ShapeChanged();
    template <class C> static void ReflectCollider(Fields<C>& f);

    bool isTrigger = false;
    Vec3 center{0.f};
    int layer = 0;
    std::vector<int> contactLayers;

private:
    void PlacementChanged() override { ShapeChanged(); }

    PhysicsSystem* _physics = nullptr; // while in it
    uint32_t _physicsId = 0;
    bool _queued = false;  // in the system's list of colliders to refresh at the next step
    bool _resting = false; // in its group's resting grid
    uint32_t _group = 0;
    uint64_t _changedAt = 0; // the step that last refreshed it
    uint64_t _order = 0;     // when it last joined the system: its place in the system's list
    Vec3 _min{0.f}, _max{0.f};
    // Its place in the resting grid: the first cell and the cells covered along x and z (none: in the large
    // list), and its slot in each cell (x-major), or in the large list.
    int32_t _cellX = 0, _cellZ = 0;
    uint8_t _cellsX = 0, _cellsZ = 0;
    uint32_t _slots[RestingGrid::kMaxSpan * RestingGrid::kMaxSpan] = {};
};

class BoxCollider : public Collider {
public:
    Vec3 Size() const { return size; }
    void SetSize(const Vec3& s);
    void Bounds(Vec3& min, Vec3& max) const override;
    // Centre, half extents (scaled) and rotation in world space.
    void WorldBox(Vec3& centre, Vec3& halfExtents, Quat& rotation) const;
    static void Reflect(Fields<BoxCollider>& f);

private:
    Vec3 size{1.f};
};

class SphereCollider : public Collider {
public:
    float Radius() const { return radius; }
    void SetRadius(float r);
    void Bounds(Vec3& min, Vec3& max) const override;
    void WorldSphere(Vec3& centre, float& worldRadius) const;
    static void Reflect(Fields<SphereCollider>& f);

private:
    float radius = 0.5f;
};

inline uint32_t Collider::ContactMask() const {
    if (contactLayers.empty()) return UINT32_MAX;
    uint32_t mask = 0;
    for (int l : contactLayers)
        if (l >= 0 && l < 32) mask |= 1u << l;
    return mask;
}

} // namespace Engine
