/*
 * Feeds pointer input through the engine and checks which events an input panel raises, in which
 * order and with which positions. Down, Move and Up queue one input, run one frame and return what
 * Record's listeners wrote as text, so an expected list reads as that frame's sequence of events.
 * Position events carry pixels times 1536 / screen width, on both axes, while full-info events
 * keep raw pixels. Further tests cover disabling, handlers called directly, finding or creating
 * the instance, and a panel loaded from JSON with a bound call.
 */
#include "toolkit/input/InputPanel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"
#include "toolkit/ToolkitTypes.h"

using namespace Engine;
using Toolkit::InputPanel;
using Toolkit::PositionEvent;

namespace {

// %g drops trailing zeros and keeps six significant digits, so whole reference positions compare
// as plain text such as "(200,400)".
std::string Text(const char* what, Vec2 v) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s(%g,%g)", what, v.x, v.y);
    return buffer;
}

// Writes every event of a panel into `out`; the full-info events with the pixel position and pointer id.
void Record(InputPanel& panel, std::vector<std::string>& out) {
    // The address of `out` is the key of every listener added here, and the listeners write
    // through a reference, so `out` must stay alive as long as the panel can raise events. `name`
    // is kept as a bare pointer, which works because only string literals are passed below.
    const CallbackId key = CallbackId::Key(&out);
    auto position = [&](PositionEvent& e, const char* name) {
        e.Add(key, [&out, name](Vec2 v) { out.push_back(Text(name, v)); });
    };
    auto info = [&](Toolkit::PointerInfoEvent& e, const char* name) {
        e.Add(key, [&out, name](const PointerEventData& d) {
            out.push_back(Text(name, d.position) + "#" + std::to_string(d.pointerId));
        });
    };
    auto empty = [&](Toolkit::EmptyEvent& e, const char* name) {
        e.listeners.Add(key, [&out, name] { out.push_back(name); });
    };
    position(panel.OnDragDelta, "DragDelta");
    position(panel.OnDragPosition, "DragPosition");
    info(panel.OnDragFullInfo, "DragInfo");
    position(panel.OnPointDownPosition, "DownPosition");
    empty(panel.OnPointerDownEvent, "DownEvent");
    info(panel.OnPointerDownFullInfo, "DownInfo");
    position(panel.OnPointerUpPosition, "UpPosition");
    empty(panel.OnPointerUpEvent, "UpEvent");
    info(panel.OnPointerUpFullInfo, "UpInfo");
    position(panel.OnPointerExitPosition, "ExitPosition");
    empty(panel.OnPointerExitEvent, "ExitEvent");
    info(panel.OnPointerExitFullInfo, "ExitInfo");
}

struct PressCounter : Component, IPointerDownHandler {
    int presses = 0;
    void OnPointerDown(PointerEventData*) override { ++presses; }
};

using Events = std::vector<std::string>;

// A 768 x 1024 screen (one pixel is two reference units) with an unscaled overlay canvas: the panel covers
// pixels 0..400 in both axes, over a press counter covering the same square.
struct InputPanelTest : ::testing::Test {
    // Declared first because canvasObject is created from it, and members are initialised in
    // declaration order.
    Scene scene;
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    PressCounter* below = nullptr;
    InputPanel* panel = nullptr;
    Events events;

    InputPanelTest() {
        Screen::SetSize(768, 1024);
        canvasObject.AddComponent<Canvas>();
        // Created before the panel, so the panel is the later sibling and lies in front.
        below = &Square("Below").AddComponent<PressCounter>();
        SceneObject& o = Square("Panel");
        panel = &o.AddComponent<InputPanel>();
        Record(*panel, events);
    }
    ~InputPanelTest() override { Screen::SetSize(540, 960); }

    SceneObject& Square(const char* name) {
        SceneObject& o = scene.CreateObject(name, &canvasObject);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin(Vec2(0.f));
        rt.SetAnchorMax(Vec2(0.f));
        rt.SetPivot(Vec2(0.f));
        rt.SetSizeDelta(Vec2(400.f));
        o.AddComponent<Image>();
        return o;
    }
    void Frame() { scene.Step(1.f / 60.f); }
    Events Down(Vec2 p, int id = 0) {
        return Take([&] { Input::PointerDown(p, id); });
    }
    Events Move(Vec2 p, int id = 0) {
        return Take([&] { Input::PointerMove(p, id); });
    }
    Events Up(Vec2 p, int id = 0) {
        return Take([&] { Input::PointerUp(p, id); });
    }
    // The events one frame with the queued input raises.
    template <class F> Events Take(F queue) {
        // Drops events of earlier frames, so the result holds only what this one frame raised.
        // Input is merely queued by the call and reaches the panel during the step.
        events.clear();
        queue();
        Frame();
        return events;
    }
};

TEST_F(InputPanelTest, PressDragAndReleaseRaiseTheirEventsInOrderWithReferencePositions) {
    EXPECT_EQ(Down({100, 200}, 1), (Events{"DownPosition(200,400)", "DownEvent", "DownInfo(100,200)#1"}));
    // The delta is (50,60) pixels and the factor 1536 / 768 = 2, which gives (100,120); the info
    // event keeps the pixel position (150,260).
    EXPECT_EQ(Move({150, 260}, 1),
              (Events{"DragDelta(100,120)", "DragPosition(300,520)", "DragInfo(150,260)#1"}));
    EXPECT_EQ(Move({150, 260}, 1), Events{}) << "no movement, no drag";
    // A lifted finger leaves the panel as well.
    EXPECT_EQ(Up({150, 260}, 1), (Events{"UpPosition(300,520)", "UpEvent", "UpInfo(150,260)#1",
                                         "ExitPosition(300,520)", "ExitEvent", "ExitInfo(150,260)#1"}));
    EXPECT_EQ(below->presses, 0) << "the panel covers what lies below";
}

TEST_F(InputPanelTest, APressThatLeavesThePanelExitsAndKeepsDraggingUntilReleased) {
    Down({100, 100});
    // Pixel x = 500 is outside the 400 wide panel. The exit comes before the drag of the same
    // frame, and because it was already raised here, the release below brings no second one.
    EXPECT_EQ(Move({500, 300}),
              (Events{"ExitPosition(1000,600)", "ExitEvent", "ExitInfo(500,300)#0", "DragDelta(800,400)",
                      "DragPosition(1000,600)", "DragInfo(500,300)#0"}));
    EXPECT_EQ(Up({500, 300}), (Events{"UpPosition(1000,600)", "UpEvent", "UpInfo(500,300)#0"}));
    // Hovering over the panel and away without a press is an exit alone.
    Move({50, 50});
    EXPECT_EQ(Move({600, 50}), (Events{"ExitPosition(1200,100)", "ExitEvent", "ExitInfo(600,50)#0"}));
}

TEST_F(InputPanelTest, TheFactorIsReadFromTheScreenWidthAtEveryEvent) {
    struct Case {
        int width;
        Vec2 expected; // of a press at pixel (100, 200)
    };
    // The factor is 1536 / width for x and y alike; the height of 2048 plays no part. Width 1080
    // gives 1.4222, so (100,200) becomes (142.22,284.44), and width 1 gives a factor of 1536.
    const Case cases[] = {
        {768, {200, 400}},     {1536, {100, 200}}, {3072, {50, 100}}, {1080, {142.2222f, 284.4444f}},
        {1, {153600, 307200}},
    };
    for (const Case& c : cases) {
        Screen::SetSize(c.width, 2048);
        std::vector<Vec2> got;
        panel->OnPointDownPosition.Add(CallbackId::Key(&got), [&](Vec2 v) { got.push_back(v); });
        Down({100, 200});
        Up({100, 200});
        // `got` ends with this pass of the loop, so its listener has to be gone before the next
        // press.
        panel->OnPointDownPosition.Remove(CallbackId::Key(&got));
        ASSERT_EQ(got.size(), 1u) << "width " << c.width;
        EXPECT_NEAR(got[0].x, c.expected.x, 1e-2f) << "width " << c.width;
        EXPECT_NEAR(got[0].y, c.expected.y, 1e-2f) << "width " << c.width;
    }
    // A screen change between press and release shows in the release.
    Screen::SetSize(768, 1024);
    Down({100, 200});
    Screen::SetSize(1536, 2048);
    // The press used the factor 2, but at width 1536 it is 1, so the release reports (100,200) and
    // not (200,400).
    EXPECT_EQ(Up({100, 200}).front(), "UpPosition(100,200)");
}

TEST_F(InputPanelTest, WhileDisabledThePanelRaisesNothingAndLetsPressesThrough) {
    // Disabling the panel also disables its Image, and with that the panel stops catching presses.
    panel->Disable();
    ASSERT_NE(panel->InputImage(), nullptr);
    EXPECT_FALSE(panel->InputImage()->Enabled());
    EXPECT_EQ(Down({100, 100}), Events{});
    EXPECT_EQ(Up({100, 100}), Events{});
    EXPECT_EQ(below->presses, 1) << "the press reached what lies below";

    panel->Enable();
    EXPECT_TRUE(panel->InputImage()->Enabled());
    EXPECT_EQ(Down({100, 100}).front(), "DownPosition(200,200)");
    EXPECT_EQ(below->presses, 1);

    // The engine still routes a running press to the panel; disabled, it drops it.
    panel->Disable();
    EXPECT_EQ(Move({150, 150}), Events{});
    EXPECT_EQ(Up({150, 150}), Events{});
    panel->Enable();
    // Nothing of the dropped press is left over: the new one raises just its three down events.
    EXPECT_EQ(Down({100, 100}).size(), 3u);
}

TEST_F(InputPanelTest, HandlerCallsWithoutARecordRaiseNothing) {
    // Without an event record there is no position to report, so each handler must return before
    // raising even the events that carry none.
    panel->OnDrag(nullptr);
    panel->OnPointerDown(nullptr);
    panel->OnPointerUp(nullptr);
    panel->OnPointerExit(nullptr);
    EXPECT_EQ(events, Events{});
}

TEST_F(InputPanelTest, InstanceIsThePanelOfTheScene) {
    EXPECT_EQ(&InputPanel::Instance(), panel);
}

TEST(InputPanelWithoutImageTest, WarnsNamingTheObjectAndStillReportsCodeCalls) {
    Scene scene;
    Log::Capture log;
    InputPanel& bare = scene.CreateObject("Bare").AddComponent<InputPanel>();
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines()[0].text.find("InputPanel on 'Bare'"), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find("no Image"), std::string::npos);
    // With no Image there is nothing to switch, so both calls have to cope with a null
    // InputImage().
    bare.Disable();
    bare.Enable();
    Events events;
    Record(bare, events);
    // The handler is called directly, without Input or a frame. The expected x is 270 * 1536 / 540
    // = 768, and the 540 is the screen width already in force, which InputPanelTest puts back when
    // it ends.
    PointerEventData record;
    record.position = {270, 0};
    bare.OnPointerDown(&record); // 540 pixels wide: 1536 / 540 units per pixel
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "DownPosition(768,0)");
}

TEST(InputPanelWithoutImageTest, InstanceMakesAnObjectNamedTWhenTheSceneHasNone) {
    Scene scene;
    Log::Capture log;
    // The scene isn't passed in, yet it has to exist before this call. The new object gets a panel
    // but no Image, hence the null image and the same warning as for a bare panel.
    InputPanel& made = InputPanel::Instance();
    EXPECT_EQ(made.GetSceneObject().Name(), "T");
    EXPECT_EQ(made.InputImage(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// Anchors from 0 to 1 with no size delta stretch the panel over the whole canvas, and its Image is
// fully transparent. Releasing a press calls Disable on the panel itself, so it works for one
// press.
const char* kTouchHud = R"({
  "name": "HUD",
  "components": [ { "type": "Canvas" } ],
  "children": [
    { "name": "Panel", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": [1, 1, 1, 0] },
        { "type": "InputPanel",
          "OnPointerUpEvent": [ { "target": {"ref": "/Panel"}, "component": "InputPanel", "operation": "Disable" } ] } ] } ] })";

TEST(InputPanelDataTest, RegisteredWithItsHeaderOperationsAndDataBoundEvents) {
    Toolkit::RegisterToolkitTypes();
    const TypeInfo* info = Registry::Find("InputPanel");
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->FindField("OnPointerDownEvent"), nullptr);
    EXPECT_EQ(info->FindField("OnPointerDownEvent")->attributes.header, "Pointer Events");
    EXPECT_NE(info->FindField("OnPointerUpEvent"), nullptr);
    EXPECT_NE(info->FindField("OnPointerExitEvent"), nullptr);
    EXPECT_NE(info->FindOperation("Enable"), nullptr);
    EXPECT_NE(info->FindOperation("Disable"), nullptr);

    Screen::SetSize(540, 960);
    Scene scene;
    SceneObject& hud = Instantiate(scene.System<Templates>().LoadFromText("touch_hud.json", kTouchHud));
    scene.Step(1.f / 60.f);
    InputPanel& panel = InputPanel::Instance();
    ASSERT_EQ(&panel.GetSceneObject(), &hud.GetTransform().Find("Panel")->Object());
    int presses = 0;
    panel.OnPointerDownEvent.listeners.Add(CallbackId::Key(&presses), [&] { ++presses; });
    Input::PointerDown({10, 10});
    scene.Step(1.f / 60.f);
    Input::PointerUp({10, 10});
    scene.Step(1.f / 60.f);
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(panel.InputImage()->Enabled()) << "the release called the bound Disable";
    Input::PointerDown({10, 10});
    scene.Step(1.f / 60.f);
    // Still 1: the press after the release finds the panel disabled.
    EXPECT_EQ(presses, 1);
}

} // namespace
