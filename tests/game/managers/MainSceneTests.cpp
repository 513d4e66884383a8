// The shipped main scene and level templates, loaded from assets/ and played headless through the same
// input path a person uses.
#include <algorithm>

#include <gtest/gtest.h>

#include "debug/DebugManager.h"
#include "debug/DebugTypes.h"
#include "game/GameTypes.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Text.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasLayout.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/cameras/CameraFraming.h"
#include "game/cameras/CameraMover.h"
#include "game/managers/LevelManager.h"
#include "game/managers/MainSceneFixture.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/SupplyTestScene.h"
#include "toolkit/ToolkitTypes.h"

using namespace Engine;
using namespace Project::Scripts;

namespace {

using MainSceneTest::MainScene;

TEST(MainSceneTest, EveryLevelStartsItsSupplyAndTheCharacterWalksWithTheJoystick) {
    Log::Capture log;
    MainScene s;
    for (const std::string expected : {"Level1", "Level2", "Level3"}) {
        s.Run(0.1);
        ASSERT_NE(s.Levels().GetCurrentLevelObject(), nullptr);
        EXPECT_EQ(s.Levels().GetCurrentLevelObject()->Name(), expected);
        SceneObject& player = s.Player();
        ASSERT_TRUE(player.GetComponent<Player::PlayerStackOrderer>());
        EXPECT_TRUE(player.GetTransform().IsChildOf(s.Levels().GetCurrentLevelObject()->GetTransform()));

        // Press on the lower half of the screen and drag upwards: the character walks away from the camera.
        const Vec3 start = player.GetTransform().Position();
        const Vec2 press(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
        Input::PointerDown(press);
        s.Run(0.05);
        Input::PointerMove(press + Vec2(0.f, Screen::Height() * 0.1f));
        s.Run(1.0);
        Input::PointerUp(press + Vec2(0.f, Screen::Height() * 0.1f));
        s.Run(0.1);
        EXPECT_GT(player.GetTransform().Position().z, start.z + 2.f) << expected;

        // The camera keeps its offset from the character, followed within the level's bounds.
        auto* camera = s.scene.FindObjectOfType<Cameras::CameraMover>();
        Vec3 followed = player.GetTransform().Position();
        if (auto* framing = s.Levels().GetCurrentLevelObject()->GetComponent<Cameras::CameraFraming>();
            framing && framing->followBounds) {
            followed.x = std::clamp(followed.x, framing->followMin.x, framing->followMax.x);
            followed.z = std::clamp(followed.z, framing->followMin.z, framing->followMax.z);
        }
        EXPECT_TRUE(Math::Equal(camera->GetTransform().Position() - followed, camera->CameraOffset()));

        // The machines fill their slots and the truck delivers rolls (the first level sells popcorn only).
        s.Run(12.0);
        ASSERT_NE(s.scene.FindObjectOfType<Areas::PopcornCollectArea>(), nullptr) << expected;
        ASSERT_NE(s.scene.FindObjectOfType<Areas::FilmRollCollectArea>(), nullptr) << expected;
        EXPECT_EQ(s.scene.FindObjectOfType<Areas::ColaCollectArea>() != nullptr, expected != "Level1");
        for (Areas::CollectArea* area : s.scene.FindObjectsOfType<Areas::CollectArea>())
            EXPECT_GT(area->FullAreaCount(), 0) << expected << " " << area->GetSceneObject().Name();

        s.Levels().NextLevel(); // what the win panel's Next button calls
        s.Run(0.05);
    }
    EXPECT_EQ(Storage::GetInt("Level"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& line : log.Lines())
        if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
}

// An idle stretch of play (customers walking, machines filling, the frame-rate label ticking) changes
// nothing on the canvases, so it lays nothing out; a drag on the joystick does.
TEST(MainSceneTest, FramesWithoutAUiChangeDoNoLayoutWork) {
    MainScene s;
    s.Run(2.0);
    const CanvasLayout& layout = s.scene.System<CanvasLayout>();
    const int before = layout.LayoutCount();
    s.Run(5.0);
    EXPECT_EQ(layout.LayoutCount(), before);
    const Vec2 press(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
    Input::PointerDown(press);
    s.Run(0.05);
    Input::PointerMove(press + Vec2(0.f, Screen::Height() * 0.1f));
    s.Run(0.5);
    Input::PointerUp(press + Vec2(0.f, Screen::Height() * 0.1f));
    s.Run(0.1);
    EXPECT_GT(layout.LayoutCount(), before) << "the joystick showed, moved and hid";
}

TEST(MainSceneTest, TheTesterToolsShowTheLevelNameAndChangeLevelsByKey) {
    MainScene s;
    s.Run(0.1);
    auto* debug = s.scene.FindObjectOfType<DebugManager>();
    ASSERT_NE(debug, nullptr);
    ASSERT_TRUE(debug->levelNameText);
    const Text* label = debug->levelNameText.Get();
    EXPECT_EQ(label->text, "Level1");
    Input::KeyDown("N");
    s.Run(0.1);
    EXPECT_EQ(s.Levels().GetCurrentLevelObject()->Name(), "Level2");
    EXPECT_EQ(label->text, "Level2");
    EXPECT_EQ(Storage::GetInt("Level"), 1);
    Input::KeyDown("R");
    s.Run(0.1);
    EXPECT_EQ(s.Levels().GetCurrentLevelObject()->Name(), "Level2");
    EXPECT_EQ(Storage::GetInt("Level"), 1);
}

} // namespace
