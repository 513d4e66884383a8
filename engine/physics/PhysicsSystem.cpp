#include "engine/physics/PhysicsSystem.h"

#include <algorithm>

#include "engine/physics/Collider.h"

namespace Engine {

void PhysicsSystem::Add(Collider& c) {
    if (c._inPhysics) return;
    c._inPhysics = true;
    if (c._physicsId == 0) c._physicsId = _nextId++;
    _colliders.push_back(&c);
    // Sorted into place at the next step.
    _sorted.push_back({&c, Vec3(0.f), Vec3(0.f), 0});
}

void PhysicsSystem::Remove(Collider& c) {
    if (!c._inPhysics) return;
    c._inPhysics = false;
    std::erase(_colliders, &c);
    std::erase_if(_sorted, [&](const Entry& e) { return e.collider == &c; });
}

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

uint32_t PhysicsSystem::GroupOf(const Collider& c) {
    const int layer = std::clamp(c.layer, 0, 31);
    const uint32_t mask = c.ContactMask();
    for (uint32_t g = 0; g < _groups.size(); ++g)
        if (_groups[g].layer == layer && _groups[g].trigger == c.isTrigger && _groups[g].mask == mask) return g;
    const uint32_t added = static_cast<uint32_t>(_groups.size());
    _groups.push_back({layer, c.isTrigger, mask, {}, {}});
    for (uint32_t g = 0; g <= added; ++g) {
        Group &a = _groups[g], &b = _groups[added];
        const bool meet = (a.trigger || b.trigger) && (a.mask & (1u << b.layer)) && (b.mask & (1u << a.layer));
        if (!meet) continue;
        a.partners.push_back(added);
        b.scanned = true;
        if (g != added) {
            b.partners.push_back(g);
            a.scanned = true;
        }
    }
    return added;
}

// Tests the entry at `at` against the earlier entries of its partner groups that still reach it along x.
void PhysicsSystem::Candidates(uint32_t at) {
    const Entry& e = _sorted[at];
    Collider* a = e.collider;
    for (uint32_t partner : _groups[e.group].partners) {
        std::vector<uint32_t>& active = _groups[partner].active;
        for (size_t k = 0; k < active.size();) {
            const Entry& o = _sorted[active[k]];
            if (o.max.x < e.min.x) { // left behind for good: the rest of the sweep starts further right
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            ++k;
            Collider* b = o.collider;
            if (&a->GetSceneObject() == &b->GetSceneObject()) continue;
            if (e.min.y > o.max.y || o.min.y > e.max.y || e.min.z > o.max.z || o.min.z > e.max.z) continue;
            if (!a->Overlaps(*b)) continue;
            Collider* lo = a->_physicsId < b->_physicsId ? a : b;
            Collider* hi = lo == a ? b : a;
            _next.push_back({Ref<Collider>(lo), Ref<Collider>(hi),
                             (static_cast<uint64_t>(lo->_physicsId) << 32) | hi->_physicsId});
        }
    }
}

void PhysicsSystem::PhysicsStep() {
    for (Entry& e : _sorted) {
        e.collider->Bounds(e.min, e.max);
        e.group = GroupOf(*e.collider);
    }
    // Colliders move little between steps: an insertion sort on the last order is close to linear.
    for (size_t i = 1; i < _sorted.size(); ++i) {
        if (_sorted[i - 1].min.x <= _sorted[i].min.x) continue;
        const Entry moving = _sorted[i];
        size_t j = i;
        for (; j > 0 && _sorted[j - 1].min.x > moving.min.x; --j) _sorted[j] = _sorted[j - 1];
        _sorted[j] = moving;
    }

    _next.clear();
    for (Group& g : _groups) g.active.clear();
    for (uint32_t i = 0; i < _sorted.size(); ++i) {
        Candidates(i);
        if (Group& g = _groups[_sorted[i].group]; g.scanned) g.active.push_back(i);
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
