#pragma once
// Frames a level on the portrait screen: when the level starts, the game camera follows the character
// at this level's offset instead of the one it had, and, with followBounds, only within the bounds the
// level sets. A level without it keeps the camera's offset; bounds end with the level that set them.
//
// The rule the shipped levels are laid out and framed by (scripts/levels.py works the numbers out for the
// main camera's pitch of 62 degrees and field of view of 48 degrees; tests/app/campaign/LevelFramingTest.cpp
// checks every level at 540x960 and 1080x1920):
// - The start view: the foot of the south wall meets the bottom edge, and the camera stands as low as lets
//   the first hall's movie screen (in a one-hall level, the north wall) reach the bottom of the HUD's bar
//   (and of the tutorial's hint in the first level), yet high enough for the supplies to fit the bottom
//   edge. Every station of the first goal (the supplies, the first hall's projector and open counters, the
//   first zone) is whole on screen below the bar, and nothing that shows is cut at an edge.
// - Then the camera follows the character, sideways within the floor less the bottom edge's half width
//   (so the floor's whole width stays in view) and northwards until the last hall's movie screen and the
//   north wall reach the bar. Whenever the character stands at a station, that station's marking and label
//   are whole on screen below the bar: in the lobby the start view shows it, at the last hall the view at
//   the north end, and in between the view round the character, which stays where it stood at the start.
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
