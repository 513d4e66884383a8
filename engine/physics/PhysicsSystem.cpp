#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace Engine {

void PhysicsSystem::Add(Collider& c) {
    if (std::find(_colliders.begin(), _colliders.end(), &c) != _colliders.end()) return;
    if (c._physicsId == 0) c._physicsId = _nextId++;
    _colliders.push_back(&c);
}

void PhysicsSystem::Remove(Collider& c) { std::erase(_colliders, &c); }

void PhysicsSystem::QuerySolid(const Vec3& min, const Vec3& max, std::vector<Collider*>& out) const {
    for (Collider* c : _colliders) {
        if (c->isTrigger) continue;
        Vec3 lo, hi;
        c->Bounds(lo, hi);
        if (lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y && lo.z <= max.z && hi.z >= min.z)
            out.push_back(c);
    }
}

void PhysicsSystem::Deliver(Collider& self, Collider& other, bool enter) {
    SceneObject& object = self.GetSceneObject();
    Ref<Collider> otherAlive(&other);
    // Hooks may add components; walk by index over the list as it grows.
    for (size_t i = 0; i < object.Components().size() && otherAlive; ++i) {
        Component& c = *object.Components()[i];
        if (!c.IsActiveAndEnabled()) continue;
        if (enter) c.OnTriggerEnter(other);
        else c.OnTriggerExit(other);
    }
}

void PhysicsSystem::PhysicsStep() {
    // Sweep along x over the bounds, then test the shapes of pairs whose bounds meet.
    const size_t n = _colliders.size();
    auto& boxes = _bounds;
    boxes.resize(n);
    for (size_t i = 0; i < n; ++i) _colliders[i]->Bounds(boxes[i].min, boxes[i].max);
    _order.resize(n);
    for (uint32_t i = 0; i < n; ++i) _order[i] = i;
    std::sort(_order.begin(), _order.end(), [&](uint32_t a, uint32_t b) { return boxes[a].min.x < boxes[b].min.x; });

    _next.clear();
    for (size_t i = 0; i < n; ++i) {
        const uint32_t ia = _order[i];
        Collider* a = _colliders[ia];
        for (size_t j = i + 1; j < n; ++j) {
            const uint32_t ib = _order[j];
            if (boxes[ib].min.x > boxes[ia].max.x) break;
            Collider* b = _colliders[ib];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (&a->GetSceneObject() == &b->GetSceneObject()) continue;
            const Bounds &A = boxes[ia], &B = boxes[ib];
            if (A.min.y > B.max.y || B.min.y > A.max.y || A.min.z > B.max.z || B.min.z > A.max.z) continue;
            if (!a->Overlaps(*b)) continue;
            Collider* lo = a->_physicsId < b->_physicsId ? a : b;
            Collider* hi = lo == a ? b : a;
            _next.push_back({Ref<Collider>(lo), Ref<Collider>(hi),
                             (static_cast<uint64_t>(lo->_physicsId) << 32) | hi->_physicsId});
        }
    }
    std::sort(_next.begin(), _next.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });

    // Compare with the contacts of the previous step (both sorted by key).
    auto& ended = _ended;
    auto& began = _began;
    ended.clear();
    began.clear();
    size_t i = 0, j = 0;
    while (i < _contacts.size() || j < _next.size()) {
        if (j == _next.size() || (i < _contacts.size() && _contacts[i].key < _next[j].key)) ended.push_back(_contacts[i++]);
        else if (i == _contacts.size() || _next[j].key < _contacts[i].key) began.push_back(_next[j++]);
        else {
            ++i;
            ++j;
        }
    }
    std::swap(_contacts, _next);

    for (Pair& p : ended)
        if (p.a && p.b) {
            Deliver(*p.a, *p.b, false);
            if (p.a && p.b) Deliver(*p.b, *p.a, false);
        }
    for (Pair& p : began)
        if (p.a && p.b) {
            Deliver(*p.a, *p.b, true);
            if (p.a && p.b) Deliver(*p.b, *p.a, true);
        }
    ended.clear();
    began.clear();
}

} // namespace Engine
