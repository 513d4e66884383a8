// The shipped main scene and level templates, loaded from assets/ and played headless through the same
// input path a person uses.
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
#include "game/EconomyTypes.h"
#include "game/PlayerAndSupplyTypes.h"
#include "game/areas/ColaCollectArea.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/cameras/CameraMover.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/SupplyTestScene.h"
#include "toolkit/ToolkitTypes.h"

using namespace Engine;
using namespace Project::Scripts;

namespace {

struct MainScene {
    MainScene() {
        Project::RegisterGameTypes();
        RegisterDebugTypes(); // the main scene carries the tester tools
        Resources::SetRoot(CINEMA_ASSETS_DIR);
        auto& templates = scene.System<Templates>();
        templates.LoadScene("scenes/main.json");
    }
    void Run(double seconds) {
        const double end = Time::TimeSinceStartPrecise() + seconds;
        while (Time::TimeSinceStartPrecise() < end)
            scene.Step(1.f / 60.f);
    }
    Managers::LevelManager& Levels() { return *scene.FindObjectOfType<Managers::LevelManager>(); }
    SceneObject& Player() { return *scene.FindWithTag("Player"); }

    SupplyTest::StorageFolder storage;
    Scene scene;
};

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

        // The camera keeps the offset of the scene set-up.
        auto* camera = s.scene.FindObjectOfType<Cameras::CameraMover>();
        EXPECT_TRUE(Math::Equal(camera->GetTransform().Position() - player.GetTransform().Position(),
                                camera->CameraOffset()));

        // The machines fill their slots and the truck delivers rolls.
        s.Run(12.0);
        EXPECT_GT(s.scene.FindObjectOfType<Areas::PopcornCollectArea>()->FullAreaCount(), 0) << expected;
        EXPECT_GT(s.scene.FindObjectOfType<Areas::ColaCollectArea>()->FullAreaCount(), 0) << expected;
        EXPECT_GT(s.scene.FindObjectOfType<Areas::FilmRollCollectArea>()->FullAreaCount(), 0) << expected;

        s.Levels().NextLevel(); // what the win panel's Next button calls
        s.Run(0.05);
    }
    EXPECT_EQ(Storage::GetInt("Level"), 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    for (const auto& line : log.Lines())
        if (line.level != LogLevel::Info) ADD_FAILURE() << line.text;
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
