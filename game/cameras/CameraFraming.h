#pragma once
// Frames a level on the portrait screen: when the level starts, the game camera follows the character
// at this level's offset instead of the one it had. A level without it keeps the camera's offset.
//
// Choosing the offset (every level shares the main camera's pitch of 62 degrees and field of view of
// 48 degrees): the height is about the half width of the hall floor that must stay in view at the
// south end (side stations included) divided by 0.23, and the camera stands back from the character
// so that the foot of the south wall meets the bottom edge of the screen:
//     offset.y = halfWidth / 0.23
//     offset.z = southWallZ - 0.07 * offset.y - playerStartZ
// then check the start view at 540x960: the stations at the sides and the hall's back wall in view
// (the back wall may sit under the top bar), no wide band of background above or below.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Cameras {

class CameraFraming : public Engine::Component {
public:
    Engine::Vec3 cameraOffset{0.f, 25.f, -8.f}; // from the character to the camera

    void Start() override;

    static void Reflect(Engine::Fields<CameraFraming>& f) { f.Field("cameraOffset", &CameraFraming::cameraOffset); }
};

} // namespace Project::Scripts::Cameras
