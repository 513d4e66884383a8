#include "game/cameras/CameraMover.h"

#include <algorithm>

#include "engine/scene/Scene.h"

namespace Project::Scripts::Cameras {

void CameraMover::LateUpdate() {
    if (!_player) _player = GetScene().FindWithTag("Player");
    if (!_player) return;
    const Engine::Vec3 player = _player->GetTransform().Position();
    // A zero offset is taken again every frame, so a camera set up on the character stays on it.
    if (Engine::Math::Equal(_cameraOffset, Engine::Vec3(0.f)))
        _cameraOffset = GetTransform().Position() - player;
    Engine::Vec3 followed = player;
    if (_boundsOwner) {
        followed.x = std::clamp(followed.x, _followMin.x, _followMax.x);
        followed.z = std::clamp(followed.z, _followMin.z, _followMax.z);
    }
    GetTransform().SetPosition(followed + _cameraOffset);
}

void CameraMover::SetFollowBounds(const Engine::Vec3& min, const Engine::Vec3& max,
                                  Engine::Component& owner) {
    _boundsOwner = Engine::Ref<Engine::Component>(owner);
    _followMin = glm::min(min, max);
    _followMax = glm::max(min, max);
}

} // namespace Project::Scripts::Cameras
