// Restarting the main scene (F1, the tester's restart key) rebuilds it whole, with nothing of the old one left
// running.
#include <gtest/gtest.h>

#include "debug/DebugTypes.h"
#include "engine/core/Log.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "game/GameTypes.h"
#include "game/areas/Cinema.h"
#include "game/managers/LevelManager.h"
#include "game/managers/UIManager.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using namespace Project::Scripts;

// Loads the main scene, lets it play for three seconds, then presses F1 and plays three more.
// Exactly one of each manager must remain: two would mean that the old scene survived or that the
// new one was loaded twice.
TEST(MainSceneReloadTest, F1RebuildsTheSceneOnce) {
    SupplyTest::StorageFolder storage;
    Project::RegisterGameTypes();
    RegisterDebugTypes();
    Resources::SetRoot(CINEMA_ASSETS_DIR);
    Scene scene;
    // This only registers a loader under index 0; the first load is the direct call below.
    scene.RegisterScene(0, [](Scene& s) { s.System<Templates>().LoadScene("scenes/main.json"); });
    scene.System<Templates>().LoadScene("scenes/main.json");
    Log::Capture log;
    scene.Run(3.f);
    // Held as a Ref so that the check after the restart can ask whether the object still exists
    // without touching freed memory.
    Ref<SceneObject> oldLevel(scene.FindObjectOfType<Managers::LevelManager>()->GetCurrentLevelObject());
    ASSERT_TRUE(oldLevel);

    Input::KeyDown("F1");
    scene.Run(3.f);
    EXPECT_FALSE(oldLevel) << "the old level is gone";
    EXPECT_EQ(scene.FindObjectsOfType<Managers::LevelManager>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Managers::UIManager>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Areas::Cinema>().size(), 1u);
    EXPECT_EQ(scene.FindObjectsOfType<Player::PlayerStackOrderer>().size(), 1u);
    EXPECT_TRUE(scene.FindObjectOfType<Managers::LevelManager>()->GetCurrentLevelObject());
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The count alone says nothing about the cause, so the text of each error is reported as well.
    for (const auto& line : log.Lines())
        if (line.level == LogLevel::Error) ADD_FAILURE() << line.text;
}
