/*
 * Gives a wrapper its pool identifier at most once, guarded by a flag, because releases find their
 * pool by that identifier.
 */
#include "toolkit/pooling/PoolableObject.h"

#include "engine/core/Log.h"

namespace Toolkit {

void PoolableObject::Init(const std::string& newPoolId) {
    if (_isInitialized) {
        Engine::Log::Error(
            "You are attempting to initialize a poolable object, but it's already initialized!!");
        return;
    }
    _poolId = newPoolId;
    _isInitialized = true;
}

} // namespace Toolkit
