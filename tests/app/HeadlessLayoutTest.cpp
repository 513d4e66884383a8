// The canvas layout while the autopilot plays the main scene: steering moves the joystick's handle every
// frame, which places that handle alone, and what game code reads (where money flies to) stays what a
// whole pass gives.
#include <gtest/gtest.h>

#include "app/support/AutopilotGame.h"
#include "engine/ui/CanvasLayout.h"
#include "game/managers/UIManager.h"

namespace {

TEST(HeadlessLayout, SteeringPlacesTheHandleAloneAndMoneyFliesWhereAWholePassSays) {
    AppTest::AutopilotGame game;
    auto& layout = game.scene.System<Engine::CanvasLayout>();
    game.PlayUntil(20.0, [] { return false; });
    layout.Layout();
    const int64_t wholePass = layout.PlacedCount();
    layout.Layout();
    const int64_t elements = layout.PlacedCount() - wholePass;
    ASSERT_GT(elements, 20) << "the main scene's UI";

    int frames = 0;
    const int64_t before = layout.PlacedCount();
    game.PlayUntil(30.0, [&] { return ++frames < 0; });
    const double placedPerFrame = static_cast<double>(layout.PlacedCount() - before) / frames;
    EXPECT_LT(placedPerFrame, 0.2 * static_cast<double>(elements))
        << elements << " elements, " << placedPerFrame << " placed a frame";

    auto& ui = Project::Scripts::Managers::UIManager::Instance();
    const Engine::Vec3 placed = ui.MoneyUIWorldPosition(Engine::Vec3(0.f));
    layout.Layout();
    EXPECT_EQ(ui.MoneyUIWorldPosition(Engine::Vec3(0.f)), placed);
}

} // namespace
