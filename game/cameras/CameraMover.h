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
    // Follows the character's ground point only within [min, max] in x and z (a level keeping its floor
    // on screen) while `owner` exists; without bounds the camera follows it everywhere.
    void SetFollowBounds(const Engine::Vec3& min, const Engine::Vec3& max, Engine::Component& owner);
    void ClearFollowBounds() { _boundsOwner.Reset(); }

private:
    Engine::Ref<Engine::SceneObject> _player;
    Engine::Vec3 _cameraOffset{0.f};
    // The bounds belong to a level's floor: they end with the component that set them.
    Engine::Ref<Engine::Component> _boundsOwner;
    Engine::Vec3 _followMin{0.f}, _followMax{0.f};
};

} // namespace Project::Scripts::Cameras
