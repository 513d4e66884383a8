/*
 * Sets a slider from code and by dragging, and checks its value, its listeners and the parts that
 * show it. The fixture wires a fill and a handle to the slider and adds two listeners that write
 * to one shared list, so a test sees both the values sent and the order of the calls. Each real
 * change therefore adds two entries.
 */
#include <string>
#include <utility>
#include <vector>

#include "UiTestScene.h"

using namespace UiTest;

namespace {

// A slider from x = 100 to x = 300 pixels (canvas scale 1).
struct SliderTest : UiScene {
    RectTransform& rect = Element(canvasObject, "Slider", {0, 0}, {100, 100}, {200, 40}, {0, 0});
    RectTransform& fill = Element(rect.GetSceneObject(), "Fill", {0, 0}, {0, 0}, {0, 0}, {0, 0});
    RectTransform& handle = Element(rect.GetSceneObject(), "Handle", {0, 0.5f}, {0, 0}, {20, 40});
    Slider* slider = nullptr;
    std::vector<std::pair<std::string, float>> calls;

    SliderTest() {
        rect.GetSceneObject().AddComponent<Image>();
        fill.SetAnchorMax({0, 1});
        slider = &rect.GetSceneObject().AddComponent<Slider>();
        slider->fillRect = &fill;
        slider->handleRect = &handle;
        // The two listeners use different addresses as keys, so each has an identity of its own
        // and both stay registered.
        slider->onValueChanged.Add(CallbackId::Key(&calls),
                                   [this](float v) { calls.emplace_back("first", v); });
        slider->onValueChanged.Add(CallbackId::Key(&slider),
                                   [this](float v) { calls.emplace_back("second", v); });
        Frame();
    }
    using Calls = std::vector<std::pair<std::string, float>>;
};

TEST_F(SliderTest, ListenersHearEachRealChangeInOrder) {
    slider->SetValue(0.5f);
    EXPECT_EQ(calls, (Calls{{"first", 0.5f}, {"second", 0.5f}}));
    slider->SetValue(0.5f);
    EXPECT_EQ(calls.size(), 2u) << "no change, no call";
    slider->SetValue(7.f);
    EXPECT_EQ(slider->Value(), 1.f) << "clamped to the range";
    // Clamped to 1, which is already the value, so it adds no calls. The comparison is made after
    // clamping, not on the number passed in.
    slider->SetValue(1.5f);
    EXPECT_EQ(calls, (Calls{{"first", 0.5f}, {"second", 0.5f}, {"first", 1.f}, {"second", 1.f}}));
    slider->SetValueWithoutNotify(0.25f);
    EXPECT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(calls.size(), 4u);
}

TEST_F(SliderTest, WholeNumbersRoundAndUnchangedRoundingIsSilent) {
    slider->minValue = 0;
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    slider->SetValue(2.6f);
    slider->SetValue(-4.f);
    EXPECT_EQ(calls, (Calls{{"first", 3.f}, {"second", 3.f}, {"first", 0.f}, {"second", 0.f}}))
        << "3.4 -> 3, then 2.6 -> 3 is no change, then -4 -> 0";
}

TEST_F(SliderTest, DraggingSetsTheValueAndMovesFillAndHandle) {
    slider->minValue = 0;
    slider->maxValue = 2;
    Down({150, 120});
    // The pointer is 50 of 200 pixels along, a quarter of the range from 0 to 2.
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    Move({250, 500}); // the height of the pointer does not matter
    EXPECT_FLOAT_EQ(slider->Value(), 1.5f);
    Move({900, 120});
    EXPECT_FLOAT_EQ(slider->Value(), 2.f);
    Up({900, 120});
    // Three changes heard by two listeners. The release at the same place adds none.
    EXPECT_EQ(calls.size(), 6u);
    EXPECT_FLOAT_EQ(fill.AnchorMax().x, 1.f);
    EXPECT_FLOAT_EQ(handle.AnchorMin().x, 1.f);
    slider->SetValue(0.5f);
    Frame();
    // 0.5 of 2 is a quarter, so the fill is 50 pixels wide. The new anchors need the frame above
    // to be laid out.
    ExpectRect(fill.GetScreenRect(), {100, 100}, {50, 40});
    EXPECT_NEAR(handle.GetTransform().Position().x, 150.f, 1e-3f);
}

TEST_F(SliderTest, NotInteractableIgnoresDragsButNotCode) {
    slider->interactable = false;
    Down({150, 120});
    Move({250, 120});
    Up({250, 120});
    EXPECT_EQ(slider->Value(), 0.f);
    EXPECT_TRUE(calls.empty());
    // The flag blocks pointer input only; code can still set the value, and the listeners hear it.
    slider->SetValue(1.f);
    EXPECT_EQ(calls.size(), 2u);
}

} // namespace
