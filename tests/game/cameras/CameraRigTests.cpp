#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/cameras/CameraFraming.h"
#include "game/cameras/CameraMover.h"
#include "game/cameras/CameraTurner.h"

using namespace Engine;
using Project::Scripts::Cameras::CameraMover;
using Project::Scripts::Cameras::CameraTurner;

namespace {

constexpr float Frame = 1.f / 60.f;

SceneObject& MakeCharacter(Scene& scene, const Vec3& at) {
    SceneObject& character = scene.CreateObject("Player");
    character.SetTag("Player");
    character.GetTransform().SetPosition(at);
    return character;
}

TEST(CameraMoverTest, KeepsTheOffsetOfTheSetUpWhileTheCharacterWalks) {
    Scene scene;
    SceneObject& character = MakeCharacter(scene, Vec3(1, 0, 2));
    SceneObject& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(1, 10, -6));
    camera.GetTransform().SetEulerAngles(Vec3(50, 0, 0));
    auto& mover = camera.AddComponent<CameraMover>();
    for (int i = 0; i < 120; ++i) {
        character.GetTransform().SetPosition(Vec3(1 + 0.05f * i, 0, 2 - 0.03f * i));
        scene.Step(Frame);
        ASSERT_TRUE(Math::Equal(camera.GetTransform().Position(),
                                character.GetTransform().Position() + Vec3(0, 10, -8)));
    }
    EXPECT_TRUE(Math::Equal(mover.CameraOffset(), Vec3(0, 10, -8)));
    EXPECT_LT(Math::Angle(camera.GetTransform().Rotation(), Math::Euler(Vec3(50, 0, 0))), 1e-3f);
}

// A zero offset is taken again every frame: the camera sits on a standing character, and the first move
// of the character fixes the offset from where the camera then stands.
TEST(CameraMoverTest, AZeroOffsetIsRetakenEachFrameUntilTheCharacterMoves) {
    Scene scene;
    SceneObject& character = MakeCharacter(scene, Vec3(3, 0, 3));
    SceneObject& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(3, 0, 3));
    auto& mover = camera.AddComponent<CameraMover>();
    for (int i = 0; i < 5; ++i) {
        scene.Step(Frame);
        EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(3, 0, 3)));
        EXPECT_TRUE(Math::Equal(mover.CameraOffset(), Vec3(0.f)));
    }
    character.GetTransform().SetPosition(Vec3(4, 0, 3));
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(mover.CameraOffset(), Vec3(-1, 0, 0)));
    character.GetTransform().SetPosition(Vec3(6, 0, 3));
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(5, 0, 3)));
}

TEST(CameraMoverTest, AReplacedCharacterIsFollowedWithTheOldOffset) {
    Scene scene;
    SceneObject& first = MakeCharacter(scene, Vec3(0, 0, 0));
    SceneObject& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(0, 10, -8));
    camera.AddComponent<CameraMover>();
    scene.Step(Frame);
    scene.Destroy(first);
    MakeCharacter(scene, Vec3(5, 0, 5));
    scene.Step(Frame); // the old character goes at the end of this frame
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(5, 10, -3)));
}

TEST(CameraTurnerTest, FacesTheUICamera) {
    Scene scene;
    SceneObject& ui = scene.CreateObject("UICamera");
    ui.SetTag("UICamera");
    ui.AddComponent<Camera>();
    ui.GetTransform().SetPosition(Vec3(0, 20, -20));
    SceneObject& label = scene.CreateObject("Label");
    label.GetTransform().SetPosition(Vec3(4, 0, 0));
    label.AddComponent<CameraTurner>();
    scene.Step(Frame);
    const Vec3 towards = Math::Normalize(Vec3(0, 20, -20) - Vec3(4, 0, 0));
    EXPECT_GT(glm::dot(label.GetTransform().Forward(), towards), 0.9999f);
}

} // namespace

namespace {

using Project::Scripts::Cameras::CameraFraming;

TEST(CameraFramingTest, ALevelsFramingReplacesTheOffsetFromItsFirstFrameAndStaysAfterIt) {
    Scene scene;
    SceneObject& character = MakeCharacter(scene, Vec3(1, 0, 2));
    SceneObject& camera = scene.CreateObject("Camera");
    camera.GetTransform().SetPosition(Vec3(1, 10, -6));
    auto& mover = camera.AddComponent<CameraMover>();
    // The level comes with the scene: its framing wins over the set-up from the very first frame.
    SceneObject& level = scene.CreateObject("Level1");
    level.AddComponent<CameraFraming>().cameraOffset = Vec3(0, 27, -8);
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(1, 27, -6)));

    // The next level frames itself differently.
    scene.Destroy(level);
    SceneObject& next = scene.CreateObject("Level2");
    next.AddComponent<CameraFraming>().cameraOffset = Vec3(1, 30, -9);
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(2, 30, -7)));

    // A level without framing keeps what the camera had; the camera still follows.
    scene.Destroy(next);
    scene.CreateObject("Level3");
    character.GetTransform().SetPosition(Vec3(-2, 0, 0));
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(mover.CameraOffset(), Vec3(1, 30, -9)));
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(-1, 30, -9)));
}

// A framed floor keeps the camera over it: the followed point stops at the bounds while the character
// walks on; the bounds end with the level that set them (the next level's own framing replaces them in
// the frame both levels exist) and a level without framing is followed everywhere.
TEST(CameraFramingTest, FollowBoundsHoldTheCameraOverTheFloorAndEndWithTheirLevel) {
    Scene scene;
    SceneObject& character = MakeCharacter(scene, Vec3(0, 0, 0));
    SceneObject& camera = scene.CreateObject("Camera");
    camera.AddComponent<CameraMover>();
    auto frame = [&](const char* name, bool bounded) -> SceneObject& {
        SceneObject& level = scene.CreateObject(name);
        auto& framing = level.AddComponent<CameraFraming>();
        framing.cameraOffset = Vec3(0, 20, -8);
        framing.followBounds = bounded;
        framing.followMin = Vec3(-3, 0, -1);
        framing.followMax = Vec3(3, 0, -1);
        return level;
    };
    SceneObject& level = frame("Level1", true);
    struct Case {
        Vec3 character, camera;
    };
    for (const Case& c :
         {Case{{1, 0, -1}, {1, 20, -9}}, Case{{-7, 0, 4}, {-3, 20, -9}}, Case{{5, 0, -6}, {3, 20, -9}}}) {
        character.GetTransform().SetPosition(c.character);
        scene.Step(Frame);
        EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), c.camera)) << c.character.x;
    }

    // The next level is made before the old one goes at the end of the frame.
    SceneObject& next = frame("Level2", false);
    scene.Destroy(level);
    scene.Step(Frame);
    character.GetTransform().SetPosition(Vec3(9, 0, 9));
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(9, 20, 1)));

    SceneObject& bounded = frame("Level3", true);
    scene.Destroy(next);
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(3, 20, -9)));
    scene.Destroy(bounded);
    scene.Step(Frame);
    scene.Step(Frame);
    EXPECT_TRUE(Math::Equal(camera.GetTransform().Position(), Vec3(9, 20, 1))) << "no level, no bounds";
}

} // namespace
