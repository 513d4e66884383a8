// The window's focus events reach the game through the scene host: the game pauses while unfocused.
#include <gtest/gtest.h>

#include "app/scene/SceneHost.h"
#include "app/support/AutopilotGame.h"
#include "engine/audio/Sound.h"
#include "engine/core/Time.h"
#include "engine/storage/Application.h"

namespace {

TEST(SceneHostFocus, LosingFocusPausesTheGameAndGettingItBackResumesIt) {
    AppTest::TempFolder data("cinema-focus");
    App::Options options;
    options.dataDir = data.path.string();
    RegisterDebugTypes();
    App::SceneHost host(options, CINEMA_ASSETS_DIR);
    std::string error;
    ASSERT_TRUE(host.Load(error)) << error;
    for (int i = 0; i < 10; ++i) host.Step(1.f / 60.f);

    App::WindowEvent lost;
    lost.type = App::WindowEventType::FocusLost;
    host.Input({lost});
    EXPECT_FALSE(Engine::Application::IsFocused());
    const double paused = Engine::Time::TimeSinceStartPrecise();
    for (int i = 0; i < 30; ++i) host.Step(1.f / 60.f);
    EXPECT_DOUBLE_EQ(Engine::Time::TimeSinceStartPrecise(), paused);
    EXPECT_TRUE(Engine::Sound::MusicDucked());

    // Focus events count even when the debug GUI holds the pointer.
    App::WindowEvent back;
    back.type = App::WindowEventType::FocusGained;
    back.overGui = true;
    host.Input({back});
    EXPECT_TRUE(Engine::Application::IsFocused());
    for (int i = 0; i < 30; ++i) host.Step(1.f / 60.f);
    EXPECT_NEAR(Engine::Time::TimeSinceStartPrecise() - paused, 0.5, 1e-3);
    EXPECT_FALSE(Engine::Sound::MusicDucked());
}

} // namespace
