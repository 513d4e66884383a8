#include "engine/physics/PhysicsSystem.h"

#include <algorithm>
#include <iterator>

#include "engine/physics/Collider.h"

namespace Engine {

void PhysicsSystem::Add(Collider& c) {
    if (c._physics) return;
    c._physics = this;
    if (c._physicsId == 0) c._physicsId = _nextId++;
    c._order = _nextOrder++;
    c.GetTransform().AddListener(c);
    _colliders.push_back(&c);
    Queue(c); // refreshed and looked up at the next step
}

void PhysicsSystem::Remove(Collider& c) {
    if (!c._physics) return;
    c._physics = nullptr;
    c.GetTransform().RemoveListener(c);
    std::erase(_colliders, &c);
    if (c._queued) {
        std::erase(_queued, &c);
        c._queued = false;
    }
    if (c._changedAt == _step) std::erase(_changed, &c);
    if (c._resting) RemoveResting(c);
    _removed = true;
}

void PhysicsSystem::Queue(Collider& c) {
    if (c._queued) return;
    c._queued = true;
    _queued.push_back(&c);
}

void PhysicsSystem::QuerySolid(const Vec3& min, const Vec3& max, std::vector<Collider*>& out) const {
    auto meets = [&](const Vec3& lo, const Vec3& hi) {
        return lo.x <= max.x && hi.x >= min.x && lo.y <= max.y && hi.y >= min.y && lo.z <= max.z &&
               hi.z >= min.z;
    };
    // Every collider is in exactly one of: a resting grid, the colliders refreshed at the last step, or
    // (changed since, whichever of the others it is also in) the queue, where its bounds are measured anew.
    const size_t first = out.size();
    for (uint32_t g : _solidGroups)
        _groups[g].resting.ForEachMeeting(min, max, [&](Collider& c) {
            if (!c._queued) out.push_back(&c);
        });
    for (Collider* c : _changed)
        if (!c->_queued && !c->IsTrigger() && meets(c->_min, c->_max)) out.push_back(c);
    for (Collider* c : _queued) {
        if (c->IsTrigger()) continue;
        Vec3 lo, hi;
        c->Bounds(lo, hi);
        if (meets(lo, hi)) out.push_back(c);
    }
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const Collider* a, const Collider* b) { return a->_order < b->_order; });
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

void PhysicsSystem::Refresh(Collider& c) {
    c._queued = false;
    if (c._resting) RemoveResting(c);
    c.Bounds(c._min, c._max);
    c._group = GroupOf(c);
    c._changedAt = _step;
}

uint32_t PhysicsSystem::GroupOf(const Collider& c) {
    const int layer = std::clamp(c.Layer(), 0, 31);
    const uint32_t mask = c.ContactMask();
    for (uint32_t g = 0; g < _groups.size(); ++g)
        if (_groups[g].layer == layer && _groups[g].trigger == c.IsTrigger() && _groups[g].mask == mask)
            return g;
    const uint32_t added = static_cast<uint32_t>(_groups.size());
    _groups.push_back({layer, c.IsTrigger(), mask, {}, {}, false, {}});
    if (!c.IsTrigger()) _solidGroups.push_back(added);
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

void PhysicsSystem::AddResting(Collider& c) {
    _groups[c._group].resting.Add(c);
    c._resting = true;
}

void PhysicsSystem::RemoveResting(Collider& c) {
    _groups[c._group].resting.Remove(c);
    c._resting = false;
}

// Records the pair as a contact of this step if the two volumes meet.
void PhysicsSystem::Found(Collider& a, Collider& b) {
    if (&a.GetSceneObject() == &b.GetSceneObject()) return;
    if (a._min.y > b._max.y || b._min.y > a._max.y || a._min.z > b._max.z || b._min.z > a._max.z) return;
    if (!a.Overlaps(b)) return;
    Collider* lo = a._physicsId < b._physicsId ? &a : &b;
    Collider* hi = lo == &a ? &b : &a;
    _found.push_back({Ref<Collider>(lo), Ref<Collider>(hi),
                      (static_cast<uint64_t>(lo->_physicsId) << 32) | hi->_physicsId});
}

// Tests a changed collider against the changed ones before it along x in its partner groups.
void PhysicsSystem::Sweep(Collider& c) {
    for (uint32_t partner : _groups[c._group].partners) {
        std::vector<Collider*>& active = _groups[partner].active;
        for (size_t k = 0; k < active.size();) {
            Collider& o = *active[k];
            if (o._max.x < c._min.x) { // left behind for good: the rest of the sweep starts further right
                active[k] = active.back();
                active.pop_back();
                continue;
            }
            ++k;
            Found(c, o);
        }
    }
}

// Tests a changed collider against the resting ones of its partner groups whose bounds meet its own.
void PhysicsSystem::QueryResting(Collider& c) {
    for (uint32_t partner : _groups[c._group].partners)
        _groups[partner].resting.ForEachMeeting(c._min, c._max, [&](Collider& o) { Found(c, o); });
}

void PhysicsSystem::PhysicsStep() {
    // Still since the step before: their contacts with the other still ones stand.
    for (Collider* c : _changed)
        if (!c->_queued) AddResting(*c);
    _changed.clear();
    std::swap(_changed, _queued);
    ++_step;
    for (Collider* c : _changed)
        Refresh(*c);
    if (_changed.empty() && !_removed) return; // every contact stands as it was
    _removed = false;

    std::sort(_changed.begin(), _changed.end(), [](const Collider* x, const Collider* y) { return x->_min.x < y->_min.x; });
    _found.clear();
    for (Group& g : _groups) g.active.clear();
    for (Collider* c : _changed) {
        Sweep(*c);
        QueryResting(*c);
        if (Group& g = _groups[c->_group]; g.scanned) g.active.push_back(c);
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(_found.begin(), _found.end(), byKey);

    // Contacts between colliders that did not change stand; the others were found again or have ended.
    _standing.clear();
    _dropped.clear();
    for (Pair& p : _contacts) {
        const Collider* a = p.a.Get();
        const Collider* b = p.b.Get();
        const bool stands =
            a && b && a->_physics && b->_physics && a->_changedAt != _step && b->_changedAt != _step;
        (stands ? _standing : _dropped).push_back(std::move(p));
    }

    // Compare the dropped contacts with the found ones (both sorted by key).
    auto& ended = _ended;
    auto& began = _began;
    ended.clear();
    began.clear();
    size_t i = 0, j = 0;
    while (i < _dropped.size() || j < _found.size()) {
        if (j == _found.size() || (i < _dropped.size() && _dropped[i].key < _found[j].key)) ended.push_back(std::move(_dropped[i++]));
        else if (i == _dropped.size() || _found[j].key < _dropped[i].key) began.push_back(_found[j++]);
        else {
            ++i;
            ++j;
        }
    }
    _contacts.clear();
    std::merge(std::make_move_iterator(_standing.begin()), std::make_move_iterator(_standing.end()),
               std::make_move_iterator(_found.begin()), std::make_move_iterator(_found.end()),
               std::back_inserter(_contacts), byKey);
    _standing.clear();
    _found.clear();
    _dropped.clear();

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
