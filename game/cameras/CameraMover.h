#pragma once
// Keeps the game camera at a fixed offset from the character, taken from the scene set-up at the first
// frame. Runs after every per-frame update, so it sees the character's final place; no smoothing, no
// turning. A replaced character (a new level) is found again and followed with the same offset.
#include "engine/scene/Component.h"

namespace Project::Scripts::Cameras {

class CameraMover : public Engine::Component {
public:
    void LateUpdate() override;
    Engine::Vec3 CameraOffset() const { return _cameraOffset; }
    // Replaces the offset (a level framing itself); the camera moves there at the next follow.
    void SetCameraOffset(const Engine::Vec3& offset) { _cameraOffset = offset; }

private:
    Engine::Ref<Engine::SceneObject> _player;
    Engine::Vec3 _cameraOffset{0.f};
};

} // namespace Project::Scripts::Cameras
