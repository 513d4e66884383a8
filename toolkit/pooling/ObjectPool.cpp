#include "toolkit/pooling/ObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/Templates.h"
#include "toolkit/pooling/PoolingManager.h"

namespace Toolkit {

namespace {
constexpr const char* NotInitialized = "This pool can not be used, it's not initialized properly!";
// The lists are sized for the maximum up front, but an "unbounded" maximum must not reserve gigabytes.
constexpr int ReserveLimit = 1024;

void MarkHidden(Engine::SceneObject& o) {
    // A prototype is never found by scene look-ups, only copied (and copies drop the mark).
    o.SetFlags(o.Flags() | Engine::Prototype | Engine::HideInHierarchy);
    for (const auto& c : o.Children())
        MarkHidden(*c);
}
} // namespace

ObjectPool::ObjectPool(std::string id, const Engine::SceneObject* templateObject, int minSize, int maxSize,
                       bool autoShrink, float autoReleaseDelay, Engine::Transform* parent) {
    if (!templateObject) {
        Engine::Log::Error("You want to create an object pool for an object that is null!!");
        return;
    }
    // Cloned under the hidden container and switched off before it reaches the parent, so the pool's own
    // template never wakes.
    Engine::Scene& scene = templateObject->GetScene();
    Engine::SceneObject& clone =
        Engine::Instantiate(*templateObject, &scene.System<Engine::Templates>().Container());
    clone.SetActive(false);
    MarkHidden(clone);
    clone.GetTransform().SetParent(parent, false);
    _template = &clone;

    _parent = parent ? &parent->Object() : nullptr;
    _id = std::move(id);
    _minSize = std::max(minSize, 0);
    _maxSize = std::max(maxSize, _minSize);
    _currentSize = _minSize;
    const auto reserve = static_cast<size_t>(std::max(_minSize, std::min(_maxSize, ReserveLimit)));
    _availableObjects.reserve(reserve);
    _inUseObjects.reserve(reserve);
    for (int i = 0; i < _currentSize; ++i) {
        auto copy = CreateNewObject(_template.Get(), parent, _id);
        copy->sceneObject->SetActive(false);
        _availableObjects.push_back(std::move(copy));
    }
    _autoReleaseDelay = autoReleaseDelay;
    _autoShrink = autoShrink;
    _initialized = true;
}

Engine::Transform* ObjectPool::Parent() const {
    return _parent ? &_parent->GetTransform() : nullptr;
}

std::shared_ptr<PoolableObject> ObjectPool::CreateNewObject(const Engine::SceneObject* templateObject,
                                                            Engine::Transform* parent,
                                                            const std::string& poolId) {
    if (!templateObject) return nullptr;
    Engine::SceneObject& copy = Engine::Instantiate(*templateObject, parent ? &parent->Object() : nullptr);
    auto wrapped = std::make_shared<PoolableObject>(copy);
    wrapped->Init(poolId);
    return wrapped;
}

void ObjectPool::Forget(const std::shared_ptr<PoolableObject>& obj) {
    const auto before = _availableObjects.size() + _inUseObjects.size();
    std::erase(_availableObjects, obj);
    std::erase(_inUseObjects, obj);
    _currentSize -= static_cast<int>(before - _availableObjects.size() - _inUseObjects.size());
}

std::shared_ptr<PoolableObject> ObjectPool::Choose() {
    while (!_availableObjects.empty()) {
        auto copy = std::move(_availableObjects.back());
        _availableObjects.pop_back();
        if (!copy->Alive()) { // destroyed behind the pool's back
            --_currentSize;
            continue;
        }
        _inUseObjects.push_back(copy);
        return copy;
    }
    for (;;) {
        if (_currentSize < _maxSize) {
            auto copy = CreateNewObject(_template.Get(), Parent(), _id);
            if (!copy) return nullptr; // the pool's template is gone with its parent
            ++_currentSize;
            _inUseObjects.push_back(copy);
            return copy;
        }
        if (_inUseObjects.empty()) return nullptr; // a maximum of 0: nothing may be handed out
        // At the maximum: the oldest copy in use is handed out again, without a release.
        auto taken = _inUseObjects.front();
        if (!taken->Alive()) {
            _inUseObjects.erase(_inUseObjects.begin());
            --_currentSize;
            continue;
        }
        std::swap(_inUseObjects.front(), _inUseObjects.back());
        return taken;
    }
}

std::shared_ptr<PoolableObject> ObjectPool::GetObject() {
    if (!_initialized) {
        Engine::Log::Error(NotInitialized);
        return nullptr;
    }
    auto copy = Choose();
    if (!copy) return nullptr;
    _lastObjectGetTime = Engine::Time::TimeSinceStart();
    copy->sceneObject->SetActive(true);
    copy->OnUse();
    if (_autoReleaseDelay != NeverRelease)
        PoolingManager::Instance().QueueObjectRelease(copy, _autoReleaseDelay);
    return copy;
}

bool ObjectPool::TryPoolObject(const std::shared_ptr<PoolableObject>& obj) {
    if (!_initialized) {
        Engine::Log::Error(NotInitialized);
        return false;
    }
    // A copy whose scene object is gone counts as missing; it leaves the pool for good.
    if (!obj || !obj->Alive()) {
        if (obj && obj->PoolId() == _id) Forget(obj);
        Engine::Log::Error("The object you want to pool is null!!");
        return false;
    }
    if (obj->PoolId() != _id) {
        Engine::Log::Error("You want to put an object back in this pool, but it doesn't belong here!!");
        return false;
    }
    if (auto it = std::find(_inUseObjects.begin(), _inUseObjects.end(), obj); it != _inUseObjects.end())
        _inUseObjects.erase(it);
    // A copy released twice (by hand and again by its queued release) is listed once, so it can't be
    // handed to two users.
    if (std::find(_availableObjects.begin(), _availableObjects.end(), obj) == _availableObjects.end())
        _availableObjects.push_back(obj);
    obj->OnReleased();
    if (obj->Alive()) {
        obj->GetTransform().SetParent(Parent(), true);
        obj->sceneObject->SetActive(false);
    }
    return true;
}

void ObjectPool::Update() {
    if (!_autoShrink || static_cast<int>(_availableObjects.size()) <= _minSize) return;
    const float now = Engine::Time::TimeSinceStart();
    if (!(now > _lastObjectGetTime + ShrinkIdleTime) || !(now > _nextShrinkTime)) return;
    auto copy = std::move(_availableObjects.back());
    _availableObjects.pop_back();
    if (copy->Alive()) copy->sceneObject->GetScene().Destroy(*copy->sceneObject);
    _nextShrinkTime = now + ShrinkInterval;
    --_currentSize;
}

} // namespace Toolkit
