// A player's game loads the main scene without the tester tools; the tester's keeps them.
#include <gtest/gtest.h>

#include "app/scene/SceneHost.h"
#include "app/support/AutopilotGame.h"
#include "debug/DebugManager.h"
#include "debug/FPSCounter.h"
#include "game/player/PlayerMover.h"

namespace {

// Runs the same load twice with only the tester flag changed, so each presence check is compared
// with the flag itself. Both rounds use the same folder name, but TempFolder empties it at the
// start and removes it at the end, so no saved data passes between them.
TEST(SceneHostTesterTools, OnlyATestersGameHasTheFrameRateLabelAndTheDebugMenu) {
    for (const bool tester : {false, true}) {
        AppTest::TempFolder data("cinema-tester-tools");
        App::Options options;
        options.dataDir = data.path.string();
        options.tester = tester;
        // Done for the player's game as well, so the missing tools there come from the flag and
        // not from unregistered types.
        RegisterDebugTypes();
        App::SceneHost host(options, CINEMA_ASSETS_DIR);
        std::string error;
        ASSERT_TRUE(host.Load(error)) << error;
        for (int i = 0; i < 3; ++i)
            host.Step(1.f / 60.f);
        Engine::Scene& scene = host.GetScene();
        EXPECT_EQ(scene.FindObjectOfType<DebugManager>(true) != nullptr, tester) << "tester " << tester;
        EXPECT_EQ(scene.FindObjectOfType<Toolkit::FPSCounter>(true) != nullptr, tester)
            << "tester " << tester;
        EXPECT_EQ(scene.Find("DebugUI/OpenButton") != nullptr, tester) << "tester " << tester;
        EXPECT_NE(scene.FindObjectOfType<Project::Scripts::Player::PlayerMover>(), nullptr)
            << "the game itself is there either way";
    }
}

} // namespace
