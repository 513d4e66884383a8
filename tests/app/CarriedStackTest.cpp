// The shipped character walking with a full stack of film rolls: the stack trails behind it as a leaning,
// swaying column, not a flat row along the floor.
#include <gtest/gtest.h>

#include <cmath>

#include "app/support/AutopilotGame.h"
#include "game/elements/Stackable.h"
#include "game/player/PlayerStackOrderer.h"

namespace {

using Project::Scripts::Player::PlayerStackOrderer;

TEST(CarriedStack, WalkingWithEightFilmRollsKeepsThemAColumn) {
    AppTest::AutopilotGame game;
    game.PlayUntil(0.5, [] { return false; });
    auto* stack = game.scene.FindObjectOfType<PlayerStackOrderer>();
    ASSERT_NE(stack, nullptr);
    Engine::SceneObject& roll = game.scene.System<Engine::Templates>().Load("templates/filmroll.json");
    const Engine::Vec3 at = stack->GetTransform().Position();
    for (int i = 0; i < stack->stackLimit; ++i)
        stack->ProcessNewStack(
            Engine::Instantiate(roll, at + Engine::Vec3(0, 1, 0), Engine::Math::Identity()));
    game.PlayUntil(1.0, [] { return false; }); // every pick-up jump has landed

    // A full push sideways through the joystick, as a finger does it.
    const Engine::Vec2 press(270.f, 250.f);
    Engine::Input::PointerDown(press, 0);
    auto lean = [&] {
        const auto& items = stack->Stackables();
        const Engine::Vec3 bottom = items.front()->GetTransform().Position();
        const Engine::Vec3 top = items.back()->GetTransform().Position();
        return Engine::Vec2(std::hypot(top.x - bottom.x, top.z - bottom.z), top.y - bottom.y);
    };
    float widest = 0.f, height = 0.f;
    int frames = 0;
    game.PlayUntil(0.8, [&] {
        Engine::Input::PointerMove(press + Engine::Vec2(120.f, 0.f), 0);
        if (++frames > 20) { // walking at full speed
            widest = std::max(widest, lean().x);
            height = lean().y;
        }
        return false;
    });
    Engine::Input::PointerUp(press + Engine::Vec2(120.f, 0.f), 0);
    ASSERT_EQ(static_cast<int>(stack->Stackables().size()), stack->stackLimit);
    EXPECT_GT(height, 1.f) << "the rolls stand on each other";
    EXPECT_LT(widest, 0.5f * height) << "leans less than about 27 degrees";
    EXPECT_GT(widest, 0.05f) << "it sways behind the walking character";
}

} // namespace
