/*
 * Keeps one object pool per template and routes requests and releases to it. The template's life
 * token yields the identifier under which the pool is stored; its copies carry the same
 * identifier, which is how ReleaseObject finds the way back. A request by template creates a
 * missing pool, while a request by identifier gives null. Delayed releases wait in a queue keyed
 * by due game time, from which Update takes at most one entry per call.
 */
#include "toolkit/pooling/PoolingManager.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace Toolkit {

PoolingManager::PoolingManager() {
    // Room for 50 pools up front spares the table from regrowing early on; it is not a limit.
    _pools.reserve(50);
}

std::string PoolingManager::PoolIdOf(const Engine::SceneObject& templateObject) {
    // The object's life token is unique among live objects; pools keep the tokens of their templates, so
    // the number stays unique for as long as anyone can look it up.
    return std::to_string(reinterpret_cast<uintptr_t>(templateObject.LifeToken().get()));
}

ObjectPool* PoolingManager::FindPool(const std::string& poolId) const {
    auto it = _pools.find(poolId);
    return it == _pools.end() ? nullptr : it->second.get();
}

ObjectPool& PoolingManager::CreatePool(const Engine::SceneObject& templateObject, int minSize, int maxSize,
                                       bool autoShrink, float autoReleaseDelay) {
    const std::string id = PoolIdOf(templateObject);
    // A template that already has a pool keeps it, and the sizes, shrinking and delay passed now
    // are ignored.
    if (ObjectPool* existing = FindPool(id)) return *existing;
    auto pool = std::make_unique<ObjectPool>(id, &templateObject, minSize, maxSize, autoShrink,
                                             autoReleaseDelay, &GetTransform());
    _templateIdentities.push_back(templateObject.LifeToken());
    // The table holds pointers to the pools, so the returned reference stays valid when later
    // pools make the table grow.
    return *_pools.emplace(id, std::move(pool)).first->second;
}

std::shared_ptr<PoolableObject> PoolingManager::Place(std::shared_ptr<PoolableObject> copy,
                                                      const Engine::Vec3& position,
                                                      const Engine::Quat& rotation, bool reparent,
                                                      Engine::Transform* parent) {
    // A listener of OnUseEvent may already have destroyed the copy, and then there is no transform
    // to move.
    if (!copy || !copy->Alive()) return copy;
    Engine::Transform& t = copy->GetTransform();
    // The pool has activated the copy and raised OnUseEvent by now, so those listeners still see
    // the earlier placement.
    t.SetPosition(position);
    t.SetRotation(rotation);
    // The flag is separate from the pointer because a null parent is a request too; without the
    // flag the copy stays under its present parent.
    if (reparent) t.SetParent(parent, true);
    return copy;
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const Engine::SceneObject* templateObject,
                                                          const Engine::Vec3& position,
                                                          const Engine::Quat& rotation,
                                                          Engine::Transform* parent) {
    if (!templateObject) return nullptr;
    ObjectPool* pool = FindPool(PoolIdOf(*templateObject));
    // The first request makes the pool with shrinking on and no automatic release. For other
    // settings, CreatePool must be called before it.
    if (!pool)
        pool = &CreatePool(*templateObject, DefaultMinSize, DefaultMaxSize, true, ObjectPool::NeverRelease);
    return Place(pool->GetObject(), position, rotation, true, parent);
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const Engine::SceneObject* templateObject,
                                                          const Engine::Vec3& position,
                                                          const Engine::Quat& rotation) {
    if (!templateObject) return nullptr;
    ObjectPool* pool = FindPool(PoolIdOf(*templateObject));
    if (!pool)
        pool = &CreatePool(*templateObject, DefaultMinSize, DefaultMaxSize, true, ObjectPool::NeverRelease);
    return Place(pool->GetObject(), position, rotation, false, nullptr);
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const std::string& poolId,
                                                          const Engine::Vec3& position,
                                                          const Engine::Quat& rotation,
                                                          Engine::Transform* parent) {
    // There is no template here to build a pool from, so an unknown identifier cannot create one.
    ObjectPool* pool = FindPool(poolId);
    return pool ? Place(pool->GetObject(), position, rotation, true, parent) : nullptr;
}

std::shared_ptr<PoolableObject> PoolingManager::GetObject(const std::string& poolId,
                                                          const Engine::Vec3& position,
                                                          const Engine::Quat& rotation) {
    ObjectPool* pool = FindPool(poolId);
    return pool ? Place(pool->GetObject(), position, rotation, false, nullptr) : nullptr;
}

// Leaves the placement alone, so a reused copy comes back with the one it was left with.
std::shared_ptr<PoolableObject> PoolingManager::GetObject(const std::string& poolId) {
    ObjectPool* pool = FindPool(poolId);
    return pool ? pool->GetObject() : nullptr;
}

bool PoolingManager::ReleaseObject(const std::shared_ptr<PoolableObject>& obj) {
    if (!obj) return false;
    ObjectPool* pool = FindPool(obj->PoolId());
    if (!pool) {
        Engine::Log::Info("KeyNotFound: " + obj->PoolId());
        return false;
    }
    return pool->TryPoolObject(obj);
}

void PoolingManager::QueueObjectRelease(const std::shared_ptr<PoolableObject>& obj, float delay) {
    if (std::isnan(delay)) {
        Engine::Log::Error("QueueObjectRelease: the delay is not a number; the object is not queued");
        return;
    }
    float key = Engine::Time::TimeSinceStart() + delay;
    if (key == ObjectPool::NeverRelease) return; // never due
    // If 12 is taken, the new entry moves to about 12.05 to 12.5 and its release comes slightly
    // later. Under the same key, emplace would not add it.
    if (_objectsToRelease.contains(key)) {
        key += Engine::Random::Range(0.05f, 0.5f);
        // One entry per due time: step to the next free time (also where the offset is lost to rounding).
        while (_objectsToRelease.contains(key))
            key = std::nextafter(key, ObjectPool::NeverRelease);
    }
    _objectsToRelease.emplace(key, obj);
}

void PoolingManager::Update() {
    if (_objectsToRelease.empty()) return;
    auto first = _objectsToRelease.begin();
    // Only the earliest entry is tested, and the clock must have passed its time, not just reached
    // it. Three entries due together need three calls.
    if (!(Engine::Time::TimeSinceStart() > first->first)) return;
    // Out of the queue before the release, whose listeners may queue again.
    std::shared_ptr<PoolableObject> obj = std::move(first->second);
    _objectsToRelease.erase(first);
    // If the scene object was destroyed during the wait, the pool drops the copy here and logs an
    // error.
    ReleaseObject(obj);
}

} // namespace Toolkit
