#pragma once
// Frames a level on the portrait screen: when the level starts, the game camera follows the character
// at this level's offset instead of the one it had, and, with followBounds, only as far as keeps the
// floor on screen. A level without it keeps the camera's offset; bounds end with the level that set them.
//
// Choosing the offset (every level shares the main camera's pitch of 62 degrees and field of view of
// 48 degrees; scripts/levels.py works it out): the camera stands back so that the foot of the south
// wall meets the bottom edge of the screen (offset.z = southWallZ - 0.07 * offset.y - playerStartZ), and
// as low as lets the north wall and the halls' movie screens reach the bottom of the HUD's bar (and of
// the tutorial's hint in the first level), yet high enough for the food machines to fit the bottom edge
// (half width 0.23 * offset.y). The followed point then moves only sideways, within the floor less that
// half width, so the sides of the screen stay on the floor too.
// The rule the offsets keep: at the start view every station of the first goal (the supplies, the first
// hall's projector and open counters, the first zone) is whole on screen below the bar, and no order
// badge or movie screen lies under the bar or the hint (tests/app/campaign/LevelFramingTest.cpp checks
// every level). Check the start view at 540x960 afterwards.
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Project::Scripts::Cameras {

class CameraFraming : public Engine::Component {
public:
    Engine::Vec3 cameraOffset{0.f, 25.f, -8.f}; // from the character to the camera
    // When set, the camera follows the character's ground point only within [followMin, followMax]
    // (x and z).
    bool followBounds = false;
    Engine::Vec3 followMin{0.f};
    Engine::Vec3 followMax{0.f};

    void Start() override;

    static void Reflect(Engine::Fields<CameraFraming>& f) {
        f.Field("cameraOffset", &CameraFraming::cameraOffset);
        f.Field("followBounds", &CameraFraming::followBounds);
        f.Field("followMin", &CameraFraming::followMin);
        f.Field("followMax", &CameraFraming::followMax);
    }
};

} // namespace Project::Scripts::Cameras
