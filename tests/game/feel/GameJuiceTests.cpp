// Motion feedback in the shipped main scene, with reduced motion off and on.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/feel/FootDust.h"
#include "game/feel/GameJuice.h"
#include "game/feel/MoneyDisplayJuice.h"
#include "game/feel/Preferences.h"
#include "game/managers/MainSceneFixture.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"

using namespace Engine;
using namespace Project::Scripts;

namespace {

// Runs each test twice; the parameter is the reduced motion setting.
class GameJuiceTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        // The scene is constructed with the fixture, before SetUp, so the setting is put in place
        // ahead of the fixture's first run.
        Feel::Preferences::Set(Feel::Preference::ReducedMotion, Reduced());
        game.Run(0.1);
    }
    void TearDown() override {
        Input::Reset();
        // The wallet is static and outlives the scene; adding the negative balance brings it back
        // to zero.
        Player::PlayerMoney::AddMoney(-Player::PlayerMoney::CurrentMoney());
    }
    static bool Reduced() { return GetParam(); }
    MainSceneTest::MainScene game;
};

TEST_P(GameJuiceTest, ItemsPopWhenTheyLandOnTheStackAndEndAtTheirOwnScale) {
    // Gives the machine time to make popcorn before the character stands at its collect area.
    game.Run(8.0);
    game.Player().GetTransform().SetPosition(
        game.scene.FindObjectOfType<Areas::PopcornCollectArea>()->GetTransform().Position());
    float largest = 0.f;
    // The pop is brief, so the scale is sampled after each of 120 frames (2 s) and the peak kept.
    // As the peak starts at 0, a stack that stays empty fails both branches below.
    for (int i = 0; i < 120; ++i) {
        game.scene.Step(1.f / 60.f);
        for (const auto& item : game.Player().GetComponent<Player::PlayerStackOrderer>()->Stackables())
            if (item) largest = std::max(largest, item->GetTransform().LocalScale().x);
    }
    auto* stack = game.Player().GetComponent<Player::PlayerStackOrderer>();
    ASSERT_GT(stack->GetStackCount(), 0);
    if (Reduced())
        EXPECT_FLOAT_EQ(largest, 1.f);
    else
        EXPECT_GT(largest, 1.1f);
    // By now a pop has run out, and items must be back at exactly their own scale.
    game.Run(1.0);
    for (const auto& item : stack->Stackables())
        EXPECT_FLOAT_EQ(item->GetTransform().LocalScale().x, 1.f);
}

TEST_P(GameJuiceTest, ArrivingMoneyCountsUpPunchesTheDisplayAndFloatsAPlusN) {
    auto* display = game.scene.FindObjectOfType<Feel::MoneyDisplayJuice>();
    ASSERT_NE(display, nullptr);
    const int before = Player::PlayerMoney::CurrentMoney();
    Player::PlayerMoney::AddMoney(40);
    // One frame is enough to tell the modes apart: with full motion the count is still on its way
    // to the new sum, with reduced motion it is already there.
    game.scene.Step(1.f / 60.f);
    const int shown = std::stoi(display->amountText->text);
    const float punch = display->GetTransform().LocalScale().x;
    if (Reduced()) {
        EXPECT_EQ(shown, before + 40);
        EXPECT_EQ(display->FloatingCount(), 0);
        EXPECT_FLOAT_EQ(punch, 1.f);
    } else {
        EXPECT_GE(shown, before);
        EXPECT_LT(shown, before + 40);
        ASSERT_EQ(display->FloatingCount(), 1);
        EXPECT_NE(game.scene.Find("UI/MoneyFloat"), nullptr);
        EXPECT_EQ(game.scene.Find("UI/MoneyFloat")->GetComponent<Text>()->text, "+40");
        EXPECT_GT(punch, 1.f);
    }
    // Long enough for the count, the floating text and the punch to finish, so both modes must end
    // in the same state.
    game.Run(1.5);
    EXPECT_EQ(display->amountText->text, std::to_string(before + 40));
    EXPECT_EQ(display->FloatingCount(), 0);
    EXPECT_FLOAT_EQ(display->GetTransform().LocalScale().x, 1.f);
    // Spending shows at once.
    Player::PlayerMoney::Buy(10);
    game.scene.Step(1.f / 60.f);
    // 40 came in and 10 went out, which leaves 30 above the start; a single frame has to show it
    // in both modes.
    EXPECT_EQ(display->amountText->text, std::to_string(before + 30));
}

TEST_P(GameJuiceTest, WalkingRaisesDustAndTheWinZoomsTheCameraInAndBack) {
    auto* dust = game.Player().GetComponent<Feel::FootDust>()->dust.Get();
    ASSERT_NE(dust, nullptr);
    // On the 540 x 960 screen this is (270, 288), and the move below drags 96 pixels from it,
    // which makes the character walk.
    const Vec2 press(Screen::Width() * 0.5f, Screen::Height() * 0.3f);
    Input::PointerDown(press);
    game.Run(0.05);
    Input::PointerMove(press + Vec2(0.f, Screen::Height() * 0.1f));
    int most = 0;
    for (int i = 0; i < 40; ++i) {
        game.scene.Step(1.f / 60.f);
        most = std::max(most, dust->ParticleCount());
    }
    Input::PointerUp(press);
    // Tests both directions in one line: some dust with full motion, not a single particle with
    // reduced motion.
    EXPECT_EQ(most > 0, !Reduced());

    // The level zone shows once the row zones have opened the level's other rows.
    ASSERT_TRUE(game.OpenEveryRow("Level1/Hall"));
    game.Run(2.0);
    Camera* camera = Camera::Main();
    // Taken before the character reaches the zone, as the value the camera must return to.
    const float fov = camera->fieldOfView;
    Player::PlayerMoney::AddMoney(500);
    game.Player().GetTransform().SetPosition(game.scene.Find("Level1/LevelZone")->GetTransform().Position());
    float narrowest = fov;
    // These 10 s cover the payment, the win and the zoom back. The narrowest view is kept on the
    // way, because the last frame alone would not show that a zoom took place.
    for (int i = 0; i < 600; ++i) {
        game.scene.Step(1.f / 60.f);
        narrowest = std::min(narrowest, camera->fieldOfView);
    }
    if (Reduced())
        EXPECT_FLOAT_EQ(narrowest, fov);
    else
        EXPECT_LT(narrowest, fov * 0.95f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, fov);
}

// The generator names the two runs Full and Reduced in place of 0 and 1.
INSTANTIATE_TEST_SUITE_P(Motion, GameJuiceTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Reduced" : "Full"; });

} // namespace
