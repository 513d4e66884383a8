#pragma once
// The copies of one template. Copies are made up front (minSize) and on demand up to maxSize, never
// beyond: at the maximum the oldest copy in use is handed out again. Available copies are inactive
// children of the pool's parent and are handed out last in, first out. Reused copies are not reset.
//
// The pool clones the template once at construction into a hidden, inactive object, so later changes to
// the original do not reach the pool. A copy whose scene object was destroyed by someone else is dropped
// from the pool when met, and the pool may grow again to replace it.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/SceneObject.h"
#include "toolkit/pooling/PoolableObject.h"

namespace Toolkit {

class ObjectPool {
public:
    static constexpr float NeverRelease = std::numeric_limits<float>::infinity();
    // Idle time before the shrink step starts, and the pause between two shrinks (game seconds).
    static constexpr float ShrinkIdleTime = 60.f;
    static constexpr float ShrinkInterval = 0.5f;

    // With no template the pool stays unusable and says so on every use. A negative minSize counts as 0;
    // maxSize is raised to minSize when smaller.
    ObjectPool(std::string id, const Engine::SceneObject* templateObject, int minSize, int maxSize,
               bool autoShrink, float autoReleaseDelay, Engine::Transform* parent);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    const std::string& Id() const { return _id; }

    // An active copy (its OnUseEvent already raised), or null when the pool is unusable or has a maximum
    // of 0. With a finite autoReleaseDelay the copy is queued for release on the PoolingManager.
    std::shared_ptr<PoolableObject> GetObject();
    // Puts a copy of this pool back: inactive, under the parent, OnReleasedEvent raised.
    bool TryPoolObject(const std::shared_ptr<PoolableObject>& obj);
    // The shrink step: after ShrinkIdleTime without GetObject, destroys one idle copy per ShrinkInterval
    // down to minSize idle copies. Whoever owns the pool calls it as often as it likes.
    void Update();

    // Clones `templateObject` under `parent` (keeping its local placement) and wraps the clone; null when
    // there is no template.
    static std::shared_ptr<PoolableObject> CreateNewObject(const Engine::SceneObject* templateObject,
                                                           Engine::Transform* parent,
                                                           const std::string& poolId);

    bool Initialized() const { return _initialized; }
    int MinSize() const { return _minSize; }
    int MaxSize() const { return _maxSize; }
    int CurrentSize() const { return _currentSize; }
    bool AutoShrink() const { return _autoShrink; }
    float AutoReleaseDelay() const { return _autoReleaseDelay; }
    float LastObjectGetTime() const { return _lastObjectGetTime; }
    const std::vector<std::shared_ptr<PoolableObject>>& AvailableObjects() const { return _availableObjects; }
    const std::vector<std::shared_ptr<PoolableObject>>& InUseObjects() const { return _inUseObjects; }
    // The hidden, inactive clone every copy is made from (null for an unusable pool).
    Engine::SceneObject* Template() const { return _template.Get(); }

private:
    Engine::Transform* Parent() const;
    std::shared_ptr<PoolableObject> Choose();
    void Forget(const std::shared_ptr<PoolableObject>& obj);

    Engine::Ref<Engine::SceneObject> _template;
    Engine::Ref<Engine::SceneObject> _parent;
    std::string _id;
    std::vector<std::shared_ptr<PoolableObject>> _availableObjects;
    std::vector<std::shared_ptr<PoolableObject>> _inUseObjects;
    int _minSize = 0;
    int _maxSize = 0;
    int _currentSize = 0;
    bool _initialized = false;
    float _lastObjectGetTime = 0.f;
    bool _autoShrink = false;
    float _nextShrinkTime = 0.f;
    float _autoReleaseDelay = NeverRelease;
};

} // namespace Toolkit
