#include "app/autopilot/ObstacleMap.h"

#include <cassert>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/scene/Scene.h"
#include "game/areas/CollectArea.h"
#include "game/areas/TrashArea.h"
#include "game/zones/Zone.h"

namespace App {

namespace Areas = Project::Scripts::Areas;
using Engine::Vec2;
using Engine::Vec3;

bool ObstacleMap::Matches(const Entry& entry, const Engine::BoxCollider& collider) {
    const Engine::SceneObject& object = collider.GetSceneObject();
    return entry.collider.Get() == &collider && entry.transformVersion == object.GetTransform().Version() &&
           entry.center == collider.Center() && entry.size == collider.Size() &&
           entry.trigger == collider.IsTrigger() && entry.components == object.Components().size();
}

ObstacleMap::Entry ObstacleMap::Look(Engine::BoxCollider& collider) {
    const Engine::SceneObject& object = collider.GetSceneObject();
    Entry entry;
    entry.collider = Engine::Ref<Engine::BoxCollider>(collider);
    entry.center = collider.Center();
    entry.size = collider.Size();
    entry.trigger = collider.IsTrigger();
    entry.components = object.Components().size();
    Vec3 lo, hi;
    collider.Bounds(lo, hi);
    // Read after the bounds: reading the placement is what lets its next change show in the version.
    entry.transformVersion = object.GetTransform().Version();
    entry.box = {Vec2(lo.x, lo.z), Vec2(hi.x, hi.z)};
    if (collider.IsTrigger()) {
        // Walking through another zone would pay into it, through the trash would empty the stack and
        // through a machine would fill it with things not asked for; counters are harmless.
        if (object.GetComponent<Project::Scripts::Zones::Zone>() || object.GetComponent<Areas::TrashArea>() ||
            object.GetComponent<Areas::CollectArea>())
            entry.kind = Kind::Avoid;
    } else if (lo.y < 1.2f && !(hi.x - lo.x > 8.f && hi.z - lo.z > 8.f)) { // not overhead, not a floor
        entry.kind = Kind::Solid;
    }
    return entry;
}

void ObstacleMap::Collect(Engine::Scene& scene, const Engine::SceneObject* skip) {
    _found.clear();
    for (Engine::BoxCollider* collider : _colliders.Get(scene))
        if (collider->IsActiveAndEnabled()) _found.push_back(collider);
    bool changed = _found.size() != _entries.size();
    for (size_t i = 0; i < _found.size() && !changed; ++i)
        changed = !Matches(_entries[i], *_found[i]);
    if (changed) {
        // Both lists are in the colliders' order: a collider kept is found further on in the old list.
        _next.clear();
        size_t from = 0;
        for (Engine::BoxCollider* collider : _found) {
            size_t at = from;
            while (at < _entries.size() && _entries[at].collider.Get() != collider)
                ++at;
            if (at < _entries.size()) {
                from = at + 1;
                if (Matches(_entries[at], *collider)) {
                    _next.push_back(std::move(_entries[at]));
                    continue;
                }
            }
            _next.push_back(Look(*collider));
            ++_refreshed;
        }
        std::swap(_entries, _next);
    }
#ifndef NDEBUG
    // What was kept is what a fresh look sees.
    for (size_t i = 0; i < _found.size(); ++i) {
        const Entry fresh = Look(*_found[i]);
        assert(fresh.kind == _entries[i].kind && fresh.box == _entries[i].box);
    }
#endif
    if (_listed && !changed && skip == _skip) return;
    _solid.clear();
    _avoid.clear();
    for (const Entry& entry : _entries) {
        if (&entry.collider->GetSceneObject() == skip) continue;
        if (entry.kind == Kind::Solid) _solid.push_back(entry.box);
        if (entry.kind == Kind::Avoid) _avoid.push_back(entry.box);
    }
    _skip = skip;
    _listed = true;
}

} // namespace App
