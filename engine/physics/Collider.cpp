/*
 * Gives box and sphere colliders their world shapes, bounds and pairwise overlap test, and tells
 * the PhysicsSystem when a shape changes. Setters and reflected fields both lead to ShapeChanged,
 * which queues the collider. World shapes are worked out from the transform on each call, so
 * bounds and overlaps follow the object's current place. Shapes that just touch count as
 * overlapping.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/data/FieldRegistry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/scene/Scene.h"

namespace Engine {

// Takes the concrete collider's Fields, so each shape's Reflect can register the shared base
// members alongside its own.
template <class C> void Collider::ReflectCollider(Fields<C>& f) {
    f.Field("isTrigger", &Collider::isTrigger).Changed(&Collider::ShapeChanged);
    f.Field("center", &Collider::center).Changed(&Collider::ShapeChanged);
    f.Field("layer", &Collider::layer).Range(0, 31).Changed(&Collider::ShapeChanged);
    f.Field("contactLayers", &Collider::contactLayers).Changed(&Collider::ShapeChanged);
}
void BoxCollider::Reflect(Fields<BoxCollider>& f) {
    ReflectCollider(f);
    f.Field("size", &BoxCollider::size).Changed(&BoxCollider::ShapeChanged);
}
void SphereCollider::Reflect(Fields<SphereCollider>& f) {
    ReflectCollider(f);
    f.Field("radius", &SphereCollider::radius).Changed(&SphereCollider::ShapeChanged);
}

void Collider::OnEnable() { GetScene().System<PhysicsSystem>().Add(*this); }
void Collider::OnDisable() { GetScene().System<PhysicsSystem>().Remove(*this); }

void Collider::ShapeChanged() {
    // With no system set nothing is queued; the new value still counts, as shapes are computed
    // when asked for.
    if (_physics) _physics->Queue(*this);
}

namespace {
// A setter that keeps the value tells the system nothing: the collider's contacts stand.
template <class T> bool Assign(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}
} // namespace

void Collider::SetTrigger(bool trigger) {
    if (Assign(isTrigger, trigger)) ShapeChanged();
}
void Collider::SetCenter(const Vec3& c) {
    if (Assign(center, c)) ShapeChanged();
}
void Collider::SetLayer(int l) {
    if (Assign(layer, l)) ShapeChanged();
}
void Collider::SetContactLayers(std::vector<int> layers) {
    // Vector equality includes order, so {1, 2} set over {2, 1} counts as a change.
    if (Assign(contactLayers, std::move(layers))) ShapeChanged();
}
void BoxCollider::SetSize(const Vec3& s) {
    if (Assign(size, s)) ShapeChanged();
}
void SphereCollider::SetRadius(float r) {
    if (Assign(radius, r)) ShapeChanged();
}

void BoxCollider::WorldBox(Vec3& c, Vec3& half, Quat& rotation) const {
    const Transform& t = GetTransform();
    c = t.TransformPoint(center);
    // Half extents must not be negative: SphereBox clamps between -half and half, which needs the
    // lower bound below the upper.
    half = glm::abs(size * t.LossyScale()) * 0.5f;
    rotation = t.Rotation();
}

void BoxCollider::Bounds(Vec3& min, Vec3& max) const {
    Vec3 c, half;
    Quat r;
    WorldBox(c, half, r);
    const glm::mat3 m = glm::mat3_cast(r);
    Vec3 extent(0.f);
    // Each column of m is one of the box's axes in world space; summing their absolute reach gives
    // the tightest upright box. Half extents of 1 turned 45 degrees about y reach about 1.41 along
    // x and z.
    for (int axis = 0; axis < 3; ++axis) extent += glm::abs(m[axis] * half[axis]);
    min = c - extent;
    max = c + extent;
}

void SphereCollider::WorldSphere(Vec3& c, float& r) const {
    const Transform& t = GetTransform();
    c = t.TransformPoint(center);
    const Vec3 s = glm::abs(t.LossyScale());
    // An uneven scale can't stretch the sphere, so the largest axis counts: radius 0.5 at scale
    // (1, 3, 2) gives 1.5.
    r = radius * std::max({s.x, s.y, s.z});
}

void SphereCollider::Bounds(Vec3& min, Vec3& max) const {
    Vec3 c;
    float r;
    WorldSphere(c, r);
    min = c - Vec3(r);
    max = c + Vec3(r);
}

namespace {

bool SphereBox(const SphereCollider& s, const BoxCollider& b) {
    Vec3 sc, bc, half;
    float r;
    Quat rot;
    s.WorldSphere(sc, r);
    b.WorldBox(bc, half, rot);
    // In the box's own frame its sides are axis-aligned, so a clamp finds the point nearest to the
    // sphere's centre. A centre inside the box clamps to itself, giving distance 0 and an overlap.
    const Vec3 local = glm::inverse(rot) * (sc - bc);
    const Vec3 closest = glm::clamp(local, -half, half);
    return Math::SqrMagnitude(local - closest) <= r * r;
}

// Separating-axis test of two oriented boxes.
bool BoxBox(const BoxCollider& a, const BoxCollider& b) {
    Vec3 ca, ha, cb, hb;
    Quat ra, rb;
    a.WorldBox(ca, ha, ra);
    b.WorldBox(cb, hb, rb);
    const glm::mat3 A = glm::mat3_cast(ra), B = glm::mat3_cast(rb);
    const Vec3 d = cb - ca;
    // Room for three face axes of each box and nine edge cross products: 3 + 3 + 9.
    Vec3 axes[15];
    int n = 0;
    for (int i = 0; i < 3; ++i) axes[n++] = A[i];
    for (int i = 0; i < 3; ++i) axes[n++] = B[i];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const Vec3 c = glm::cross(A[i], B[j]);
            // Near-parallel edges give a cross product close to zero, which is no usable
            // direction; rounding alone could then decide the test.
            if (Math::SqrMagnitude(c) > 1e-8f) axes[n++] = c;
        }
    for (int k = 0; k < n; ++k) {
        const Vec3& L = axes[k];
        float projA = 0, projB = 0;
        for (int i = 0; i < 3; ++i) {
            projA += std::fabs(glm::dot(A[i] * ha[i], L));
            projB += std::fabs(glm::dot(B[i] * hb[i], L));
        }
        // A gap on one axis proves the boxes apart: half extents of 1 with centres 2.5 apart along
        // a face axis give 2.5 > 1 + 1. L need not be unit length, as both sides scale with it.
        if (std::fabs(glm::dot(d, L)) > projA + projB) return false;
    }
    return true;
}

} // namespace

// Picks the test from the actual types of both colliders, swapping box and sphere where needed so
// that one function serves both orders. A new shape needs branches here, or it overlaps nothing.
bool Collider::Overlaps(const Collider& other) const {
    auto* sa = dynamic_cast<const SphereCollider*>(this);
    auto* sb = dynamic_cast<const SphereCollider*>(&other);
    auto* ba = dynamic_cast<const BoxCollider*>(this);
    auto* bb = dynamic_cast<const BoxCollider*>(&other);
    if (sa && sb) {
        Vec3 c1, c2;
        float r1, r2;
        sa->WorldSphere(c1, r1);
        sb->WorldSphere(c2, r2);
        return Math::SqrMagnitude(c1 - c2) <= (r1 + r2) * (r1 + r2);
    }
    if (sa && bb) return SphereBox(*sa, *bb);
    if (ba && sb) return SphereBox(*sb, *ba);
    if (ba && bb) return BoxBox(*ba, *bb);
    return false;
}

} // namespace Engine
