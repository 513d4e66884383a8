#pragma once
// Keeps every pool of the scene by identifier, makes pools on demand, hands out copies at a place, takes
// them back, and releases copies after a delay through a time-ordered queue (at most one release per
// frame, so mass releases spread over frames). Queued releases are never cancelled: a copy released by
// hand, or handed out again meanwhile, is still released when its entry falls due.
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "toolkit/core/LazyComponentSingleton.h"
#include "toolkit/pooling/ObjectPool.h"
#include "toolkit/pooling/PoolableObject.h"

namespace Toolkit {

class PoolingManager : public LazyComponentSingleton<PoolingManager> {
public:
    // Pools made by GetObject for a template without one.
    static constexpr int DefaultMinSize = 10;
    static constexpr int DefaultMaxSize = 30;

    PoolingManager();

    // The pool of `templateObject` (identified by PoolIdOf), made under this manager's object when there is
    // none yet; for an existing pool the other arguments are ignored.
    ObjectPool& CreatePool(const Engine::SceneObject& templateObject, int minSize, int maxSize,
                           bool autoShrink, float autoReleaseDelay);

    // By template: null for no template; makes a default pool when needed. The copy is active and its
    // OnUseEvent has been raised before it is placed at the world position and rotation (and then, in the
    // form with a parent, put under `parent` keeping that placement; a null parent means the scene root).
    std::shared_ptr<PoolableObject> GetObject(const Engine::SceneObject* templateObject,
                                              const Engine::Vec3& position, const Engine::Quat& rotation,
                                              Engine::Transform* parent);
    std::shared_ptr<PoolableObject> GetObject(const Engine::SceneObject* templateObject,
                                              const Engine::Vec3& position, const Engine::Quat& rotation);
    // By pool identifier: null, without a message, when there is no such pool.
    std::shared_ptr<PoolableObject> GetObject(const std::string& poolId, const Engine::Vec3& position,
                                              const Engine::Quat& rotation, Engine::Transform* parent);
    std::shared_ptr<PoolableObject> GetObject(const std::string& poolId, const Engine::Vec3& position,
                                              const Engine::Quat& rotation);
    std::shared_ptr<PoolableObject> GetObject(const std::string& poolId);

    bool ReleaseObject(const std::shared_ptr<PoolableObject>& obj);
    // Releases `obj` once game time has passed now + delay. A due time already taken gets a random
    // 0.05 .. 0.5 s added (and, if that is taken too, the next later time that is free). An infinite delay
    // never falls due and is not queued; a NaN delay is refused with an error.
    void QueueObjectRelease(const std::shared_ptr<PoolableObject>& obj, float delay);

    void Update() override;

    // The pool identifier of a template: its engine-wide identity as decimal text.
    static std::string PoolIdOf(const Engine::SceneObject& templateObject);

    ObjectPool* FindPool(const std::string& poolId) const;
    size_t PoolCount() const { return _pools.size(); }
    const std::map<float, std::shared_ptr<PoolableObject>>& ObjectsToRelease() const {
        return _objectsToRelease;
    }

private:
    std::shared_ptr<PoolableObject> Place(std::shared_ptr<PoolableObject> copy, const Engine::Vec3& position,
                                          const Engine::Quat& rotation, bool reparent,
                                          Engine::Transform* parent);

    std::unordered_map<std::string, std::unique_ptr<ObjectPool>> _pools;
    // Keeps the identities of pooled templates reserved, so no later object can take a pool's identifier.
    std::vector<std::shared_ptr<Engine::Object::Life>> _templateIdentities;
    std::map<float, std::shared_ptr<PoolableObject>> _objectsToRelease;
};

} // namespace Toolkit
