#include "game/cameras/CameraMover.h"

#include "engine/scene/Scene.h"

namespace Project::Scripts::Cameras {

void CameraMover::LateUpdate() {
    if (!_player) _player = GetScene().FindWithTag("Player");
    if (!_player) return;
    const Engine::Vec3 player = _player->GetTransform().Position();
    // A zero offset is taken again every frame, so a camera set up on the character stays on it.
    if (Engine::Math::Equal(_cameraOffset, Engine::Vec3(0.f)))
        _cameraOffset = GetTransform().Position() - player;
    GetTransform().SetPosition(player + _cameraOffset);
}

} // namespace Project::Scripts::Cameras
