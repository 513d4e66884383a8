/*
 * Checks that pointer and key events wait in a queue until Scene::Step applies them, and that the
 * pressed, released and key-down states last for a single frame while the held state lasts until
 * release.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Scene.h"

using namespace Engine;

TEST(InputTest, QueuedEventsApplyAtTheNextFrame) {
    Scene scene;
    Input::PointerDown({10, 20});
    Input::KeyDown("F1");
    EXPECT_FALSE(Input::PointerHeld());
    scene.Step(0.016f);
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_TRUE(Input::PointerPressedThisFrame());
    EXPECT_TRUE(Input::GetKeyDown("F1"));
    EXPECT_EQ(Input::PointerPosition(), Vec2(10, 20));
    Input::PointerMove({15, 25});
    scene.Step(0.016f);
    EXPECT_FALSE(Input::GetKeyDown("F1")) << "a key is down for one frame";
    EXPECT_FALSE(Input::PointerPressedThisFrame());
    ASSERT_EQ(Input::Pointers().size(), 1u);
    // The movement since the previous frame: (15, 25) - (10, 20) = (5, 5).
    EXPECT_EQ(Input::Pointers()[0].delta, Vec2(5, 5));
    Input::PointerUp({15, 25});
    scene.Step(0.016f);
    EXPECT_TRUE(Input::PointerReleasedThisFrame());
    EXPECT_FALSE(Input::PointerHeld());
    scene.Step(0.016f);
    EXPECT_TRUE(Input::Pointers().empty());
}
