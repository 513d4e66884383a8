/*
 * Drives a floating joystick with simulated pointers and checks its axes, its visibility and where
 * its parts are drawn. The fixture nests a knob in a ring in a touch area and runs one frame
 * before each test. Down, Move and Up each pass on a pointer change and step a frame, so the
 * checks after them see it handled. Pointer and ring positions are in pixels, the knob's anchored
 * position in canvas units, two to a pixel.
 */
#include <cmath>

#include "UiTestScene.h"

using namespace UiTest;

namespace {

// The joystick covers the lower half of a 540 x 960 screen; the canvas scale is 0.5, so the handle range
// of 100 units is 50 pixels.
struct JoystickTest : UiScene {
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    RectTransform& area = Element(canvasObject, "Joystick", {0, 0}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    // Members initialise in declaration order: the area must exist before the ring, and the ring
    // before the knob.
    RectTransform& background =
        Element(area.GetSceneObject(), "Background", {0.5f, 0.5f}, {0, 0}, {200, 200});
    RectTransform& handle = Element(background.GetSceneObject(), "Handle", {0.5f, 0.5f}, {0, 0}, {80, 80});
    FloatingJoystick* joystick = nullptr;

    JoystickTest() {
        scaler.SetReferenceResolution({1080, 1920});
        // With the lower anchor at (0, 0) and no size of its own, the area spans x 0 to 540 and y
        // 0 to 480.
        area.SetAnchorMax({1, 0.5f});
        Image& hitArea = area.GetSceneObject().AddComponent<Image>();
        // The image draws nothing, yet presses still reach the area.
        hitArea.color.a = 0.f;
        background.GetSceneObject().AddComponent<Image>().shape = ImageShape::Circle;
        handle.GetSceneObject().AddComponent<Image>().shape = ImageShape::Circle;
        joystick = &area.GetSceneObject().AddComponent<FloatingJoystick>();
        joystick->background = &background;
        joystick->handle = &handle;
        joystick->handleRange = 100.f;
        Frame();
    }
    void ExpectAxes(float h, float v) {
        EXPECT_NEAR(joystick->Horizontal(), h, 1e-4f);
        EXPECT_NEAR(joystick->Vertical(), v, 1e-4f);
        EXPECT_NEAR(joystick->Direction().x, h, 1e-4f);
        EXPECT_NEAR(joystick->Direction().y, v, 1e-4f);
    }
};

TEST_F(JoystickTest, PressPlacesAndShowsTheStickAndDragSetsTheAxes) {
    EXPECT_FALSE(background.GetSceneObject().ActiveSelf()) << "hidden until pressed";
    Down({200, 200});
    EXPECT_TRUE(background.GetSceneObject().ActiveSelf());
    EXPECT_EQ(background.GetTransform().Position(), Vec3(200, 200, 0)) << "the stick sits under the finger";
    ExpectAxes(0, 0);

    struct Case {
        Vec2 to;
        float h, v;
    };
    // One component of a unit vector at 45 degrees; (300, 300) gives (2, 2) before it is cut to
    // length 1.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{250, 200}, 1, 0},                              // full right
        {{225, 200}, 0.5f, 0},                           // half right
        {{200, 150}, 0, -1},                             // full down
        {{700, 200}, 1, 0},                              // far beyond: clamped
        {{300, 300}, d, d},                              // diagonal beyond the rim: on the unit circle
        {{150, 250}, -d, d},   {{210, 220}, 0.2f, 0.4f}, // inside the circle: as it is
    };
    for (const Case& c : cases) {
        Move(c.to);
        ExpectAxes(c.h, c.v);
        EXPECT_NEAR(handle.AnchoredPosition().x, c.h * 100.f, 1e-3f);
        EXPECT_NEAR(handle.AnchoredPosition().y, c.v * 100.f, 1e-3f);
    }
    EXPECT_EQ(background.GetTransform().Position(), Vec3(200, 200, 0))
        << "the stick stays where it was placed";
}

TEST_F(JoystickTest, ReleaseCentresAndHides) {
    Down({200, 200});
    Move({250, 250});
    Up({250, 250});
    ExpectAxes(0, 0);
    EXPECT_EQ(handle.AnchoredPosition(), Vec2(0.f));
    EXPECT_FALSE(background.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(joystick->IsHeld());
    Down({100, 300}); // a new press places it anew
    EXPECT_EQ(background.GetTransform().Position(), Vec3(100, 300, 0));
}

TEST_F(JoystickTest, ReleaseWithoutAnEventCentresAndLaterDragsAreIgnored) {
    Down({200, 200});
    Move({250, 200});
    // Called directly, so the input system still holds the finger down; the Move and Up below
    // belong to a press the joystick has let go.
    joystick->OnPointerUp(nullptr);
    ExpectAxes(0, 0);
    EXPECT_FALSE(background.GetSceneObject().ActiveSelf());
    Move({200, 250}); // the same finger keeps moving
    ExpectAxes(0, 0);
    Up({200, 250});
    ExpectAxes(0, 0);
}

TEST_F(JoystickTest, HidingTheJoystickReleasesIt) {
    Down({200, 200});
    Move({250, 200});
    area.GetSceneObject().SetActive(false);
    // No frame runs in between, so the release has to take effect within SetActive.
    ExpectAxes(0, 0);
    area.GetSceneObject().SetActive(true);
    Move({200, 250});
    ExpectAxes(0, 0);
}

TEST_F(JoystickTest, OneFingerDrivesItAtATime) {
    Input::PointerDown({200, 200}, 1);
    Frame();
    // Calls Input directly so that this move and the second finger's press fall in the same frame.
    Input::PointerMove({250, 200}, 1);
    Input::PointerDown({400, 100}, 2); // a second finger in the area
    Frame();
    ExpectAxes(1, 0);
    EXPECT_EQ(background.GetTransform().Position(), Vec3(200, 200, 0));
    // Followed from (200, 200), this finger would read about (0.97, -0.24) instead of (1, 0).
    Input::PointerMove({400, 150}, 2);
    Frame();
    ExpectAxes(1, 0);
    Input::PointerUp({400, 150}, 2);
    Frame();
    ExpectAxes(1, 0); // another finger's release leaves it held
    Input::PointerUp({250, 200}, 1);
    Frame();
    ExpectAxes(0, 0);
}

TEST_F(JoystickTest, PressesOutsideTheAreaDoNothing) {
    Down({200, 700}); // upper half
    Move({250, 700});
    ExpectAxes(0, 0);
    EXPECT_FALSE(background.GetSceneObject().ActiveSelf());
    EXPECT_FALSE(joystick->IsHeld());
}

TEST_F(JoystickTest, DeadZoneReadsSmallDeflectionsAsZero) {
    joystick->deadZone = 0.2f;
    Down({200, 200});
    Move({205, 200}); // 0.1
    ExpectAxes(0, 0);
    Move({215, 200}); // 0.3
    // Past the dead zone the value is not rescaled: 15 of 50 pixels reads 0.3, not (0.3 - 0.2) /
    // 0.8 = 0.125.
    ExpectAxes(0.3f, 0);
}

} // namespace

namespace {

TEST_F(JoystickTest, KeptOnScreenAPressAtTheEdgeDrawsTheRingWhollyInsideAndCountsFromThePress) {
    joystick->keepOnScreen = true;
    // Ring radius 100 units and knob reach 100 + 40: 70 pixels at the canvas scale of 0.5.
    struct Case {
        Vec2 press, drawn;
    };
    // In the corner both coordinates rise to 70; at the right edge x is held at 540 - 70 = 470;
    // the last press already fits and stays.
    const Case cases[] = {{{5, 5}, {70, 70}}, {{535, 300}, {470, 300}}, {{270, 240}, {270, 240}}};
    for (const Case& c : cases) {
        Down(c.press);
        EXPECT_EQ(background.GetTransform().Position(), Vec3(c.drawn, 0)) << c.press.x << "," << c.press.y;
        ExpectAxes(0, 0);
        // Half the 50 pixel range. The second case ends at x = 560, beyond the screen's edge, and
        // still counts.
        Move(c.press + Vec2(25, 0));
        ExpectAxes(0.5f, 0); // from the press point, not the drawn ring
        Up(c.press + Vec2(25, 0));
    }
}

} // namespace
