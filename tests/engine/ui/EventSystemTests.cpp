/*
 * Sends pointer input to a scene with two overlapping boxes and checks which objects receive
 * events, and in which order. Recording components append to one shared list, g_events, which the
 * tests compare as a whole and clear between steps. Hits are found from the topmost graphic down,
 * and a press then belongs to the object that took it until the release. The last tests check
 * Button and Toggle on the same input.
 */
#include <string>
#include <vector>

#include "UiTestScene.h"

using namespace UiTest;

namespace {

// One list for all recorders, so that the order between different objects can be checked as well.
// It is global and must be emptied for each test, which the fixture does.
std::vector<std::string> g_events;

// Records every pointer event it receives as "<object>:<event>".
struct Recorder : Component,
                  IPointerEnterHandler,
                  IPointerExitHandler,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IDragHandler {
    // Kept per component, unlike the event names, so a test can read the movement one object
    // received.
    std::vector<Vec2> dragDeltas;
    std::string Name() const { return GetSceneObject().Name(); }
    void OnPointerEnter(PointerEventData*) override { g_events.push_back(Name() + ":enter"); }
    void OnPointerExit(PointerEventData*) override { g_events.push_back(Name() + ":exit"); }
    void OnPointerDown(PointerEventData* e) override {
        // The number is added for pointers other than 0: pointer 0 gives "Front:down" and pointer
        // 2 gives "Front:down2".
        g_events.push_back(Name() + ":down" + (e->pointerId ? std::to_string(e->pointerId) : ""));
    }
    void OnPointerUp(PointerEventData* e) override {
        g_events.push_back(Name() + ":up" + (e->pointerId ? std::to_string(e->pointerId) : ""));
    }
    void OnPointerClick(PointerEventData*) override { g_events.push_back(Name() + ":click"); }
    void OnDrag(PointerEventData* e) override {
        g_events.push_back(Name() + ":drag");
        dragDeltas.push_back(e->delta);
    }
};

// Only presses, to see what gets events without hover noise.
struct PressRecorder : Component, IPointerDownHandler, IPointerUpHandler, IPointerClickHandler {
    void OnPointerDown(PointerEventData*) override { g_events.push_back(GetSceneObject().Name() + ":down"); }
    void OnPointerUp(PointerEventData*) override { g_events.push_back(GetSceneObject().Name() + ":up"); }
    void OnPointerClick(PointerEventData*) override {
        g_events.push_back(GetSceneObject().Name() + ":click");
    }
};

using Events = std::vector<std::string>;

struct EventSystemTest : UiScene {
    // Back overlaps Front in 100..200; Front is later in the hierarchy, so on top.
    Image& back = Box(canvasObject, "Back", {0, 0}, {200, 200});
    // Back covers 0..200 and Front 100..300 on both axes. So (50, 50) is over Back alone, (150,
    // 150) over both, (250, 250) over Front alone and (400, 400) over neither; the tests below
    // pick their points by this. Created after Back, which the order on top depends on.
    Image& front = Box(canvasObject, "Front", {100, 100}, {200, 200});
    EventSystemTest() { g_events.clear(); }
    ~EventSystemTest() override { g_events.clear(); }
};

TEST_F(EventSystemTest, PressGoesToTheTopmostTargetAndSkipsNonTargets) {
    back.GetSceneObject().AddComponent<PressRecorder>();
    front.GetSceneObject().AddComponent<PressRecorder>();
    Down({150, 150});
    Up({150, 150});
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(g_events,
              (Events{"Front:down", "Front:up", "Front:click", "Back:down", "Back:up", "Back:click"}));
    g_events.clear();
    // Front keeps its handler and stays visible; only the hit test passes it by.
    front.raycastTarget = false;
    Down({150, 150});
    Up({150, 150});
    EXPECT_EQ(g_events, (Events{"Back:down", "Back:up", "Back:click"}))
        << "a non-target lets the press through";
}

TEST_F(EventSystemTest, HigherCanvasSortOrderIsOnTopWhateverTheHierarchy) {
    SceneObject& overlay = scene.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().SetSortOrder(1);
    SceneObject& low = scene.CreateObject("Low"); // later in the hierarchy, lower order
    low.AddComponent<Canvas>().SetSortOrder(-1);
    Image& popup = Box(overlay, "Popup", {120, 120}, {10, 10});
    Image& under = Box(low, "Under", {120, 120}, {10, 10});
    std::vector<RaycastResult> hits;
    scene.System<EventSystem>().RaycastAll({125, 125}, hits);
    // All four boxes contain the point. Canvas order decides first, 1 before 0 before -1, and
    // within one canvas the later box comes first. The test stops here on another count because
    // the lines below index the list.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(hits[0].graphic.Get(), &popup);
    EXPECT_EQ(hits[1].graphic.Get(), &front);
    EXPECT_EQ(hits[2].graphic.Get(), &back);
    EXPECT_EQ(hits[3].graphic.Get(), &under);
    EXPECT_EQ(hits[0].sortOrder, 1);
    // The same vector goes in still holding the four earlier hits.
    scene.System<EventSystem>().RaycastAll({500, 900}, hits);
    EXPECT_TRUE(hits.empty()) << "the list is cleared first";
}

TEST_F(EventSystemTest, EventsBubbleToTheNearestAncestorWithAHandler) {
    auto& rec = canvasObject.AddComponent<PressRecorder>();              // the canvas object itself handles
    Image& leaf = Box(front.GetSceneObject(), "Leaf", {0, 0}, {10, 10}); // at 100..110 inside Front
    leaf.GetSceneObject().AddComponent<Recorder>();
    // This point is over Front but outside Leaf. Front has no handler, so the press climbs to the
    // canvas object; the later press on Leaf ends there and the canvas hears nothing of it.
    Down({205, 205});
    Up({205, 205});
    Down({105, 105});
    Up({105, 105});
    EXPECT_EQ(g_events, (Events{"Canvas:down", "Canvas:up", "Canvas:click", "Leaf:enter", "Leaf:down",
                                "Leaf:up", "Leaf:click"}));
    (void)rec;
}

TEST_F(EventSystemTest, DragAndReleaseReachThePressedElementWhereverThePointerGoes) {
    auto& backRec = back.GetSceneObject().AddComponent<Recorder>();
    front.GetSceneObject().AddComponent<Recorder>();
    Down({50, 50});
    Move({60, 70});
    // The hover changes and the drag are separate: Back is left and Front entered, but the drag
    // still goes to Back, which holds the press.
    Move({250, 250}); // over Front now
    Move({250, 250}); // no movement, no drag
    Up({250, 250});
    EXPECT_EQ(g_events, (Events{"Back:enter", "Back:down", "Back:drag", "Back:exit", "Front:enter",
                                "Back:drag", "Back:up"}))
        << "no click when released over another element, and Front gets no press";
    // Each delta is counted from the previous position: (50, 50) to (60, 70) gives (10, 20), and
    // on to (250, 250) gives (190, 180). The move that stayed in place adds no entry.
    EXPECT_EQ(backRec.dragDeltas, (std::vector<Vec2>{{10, 20}, {190, 180}}));
}

TEST_F(EventSystemTest, ClickNeedsTheReleaseOverThePressedElement) {
    back.GetSceneObject().AddComponent<PressRecorder>();
    Down({50, 50});
    // Leaving the element during the press does not spoil the click; only the place of the release
    // counts.
    Move({400, 400});
    Move({60, 60}); // back over it
    Up({60, 60});
    EXPECT_EQ(g_events, (Events{"Back:down", "Back:up", "Back:click"}));
    g_events.clear();
    Down({50, 50});
    Up({400, 400});
    EXPECT_EQ(g_events, (Events{"Back:down", "Back:up"}));
}

TEST_F(EventSystemTest, PointersAreTrackedSeparately) {
    back.GetSceneObject().AddComponent<PressRecorder>();
    front.GetSceneObject().AddComponent<PressRecorder>();
    // Both presses are queued before one Frame, so two pointers are handled in the same frame.
    Input::PointerDown({50, 50}, 1);
    Input::PointerDown({250, 250}, 2);
    Frame();
    Input::PointerUp({250, 250}, 1); // finger 1 lifts over Front: up to Back, no click
    Frame();
    // Finger 2 still holds its own press on Front, untouched by finger 1 lifting over the same
    // box, and so it gets its click.
    Up({250, 250}, 2);
    EXPECT_EQ(g_events, (Events{"Back:down", "Front:down", "Back:up", "Front:up", "Front:click"}));
}

TEST_F(EventSystemTest, HiddenOrDisabledHandlersGetNothing) {
    auto& rec = back.GetSceneObject().AddComponent<PressRecorder>();
    Down({50, 50});
    // Hidden between press and release, so the object that holds the press is no longer active
    // when the pointer lifts.
    back.GetSceneObject().SetActive(false);
    Up({50, 50});
    EXPECT_EQ(g_events, (Events{"Back:down"})) << "a hidden object hears no release";
    back.GetSceneObject().SetActive(true);
    // The object is visible again and still hit; this time it is the disabled component that must
    // be left out.
    rec.SetEnabled(false);
    g_events.clear();
    Down({50, 50});
    Up({50, 50});
    EXPECT_TRUE(g_events.empty());
}

TEST_F(EventSystemTest, PointerOverUIOnlyOverActiveRaycastTargets) {
    EventSystem& events = scene.System<EventSystem>();
    EXPECT_TRUE(events.IsPointerOverUI({50, 50}));
    EXPECT_FALSE(events.IsPointerOverUI({400, 400}));
    // Glass covers 300..400, away from Back and Front, so it alone decides the answer at (350,
    // 350).
    Image& glass = Box(canvasObject, "Glass", {300, 300}, {100, 100});
    glass.raycastTarget = false;
    EXPECT_FALSE(events.IsPointerOverUI({350, 350}));
    glass.raycastTarget = true;
    glass.color.a = 0.f;
    EXPECT_TRUE(events.IsPointerOverUI({350, 350})) << "a transparent target still catches the pointer";
    glass.GetSceneObject().SetActive(false);
    EXPECT_FALSE(events.IsPointerOverUI({350, 350}));
    // The primary pointer's position.
    Move({50, 50});
    EXPECT_TRUE(events.IsPointerOverUI());
    Move({400, 400});
    EXPECT_FALSE(events.IsPointerOverUI());
    EXPECT_EQ(EventSystem::Current(), &events);
}

TEST_F(EventSystemTest, PressesOffTheUIAreLeftToTheGame) {
    back.GetSceneObject().AddComponent<PressRecorder>();
    Down({400, 400});
    EXPECT_TRUE(g_events.empty());
    // The press is still there for the game to read from Input; the event system just doesn't
    // claim it.
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_FALSE(scene.System<EventSystem>().IsPointerPressingUI(0));
    Up({400, 400});
    Down({50, 50});
    EXPECT_TRUE(scene.System<EventSystem>().IsPointerPressingUI(0));
    Up({50, 50});
    EXPECT_FALSE(scene.System<EventSystem>().IsPointerPressingUI(0));
}

TEST_F(EventSystemTest, ButtonClicksOnlyWhileInteractable) {
    auto& button = front.GetSceneObject().AddComponent<Button>();
    int clicks = 0;
    // The address of clicks serves as the listener's key, and the action refers to the variable
    // itself.
    button.onClick.listeners.Add(CallbackId::Key(&clicks), [&] { ++clicks; });
    Down({250, 250});
    EXPECT_TRUE(button.IsPressed());
    Up({250, 250});
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(clicks, 1);
    Down({250, 250});
    // Letting go outside the button ends the press without a click, as for other handlers.
    Up({500, 500});
    EXPECT_EQ(clicks, 1) << "released elsewhere";
    button.interactable = false;
    Down({250, 250});
    Up({250, 250});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, ToggleFlipsOnClickAndShowsItsGraphic) {
    auto& toggle = front.GetSceneObject().AddComponent<Toggle>();
    Image& check = Box(front.GetSceneObject(), "Check", {0, 0}, {10, 10});
    check.raycastTarget = false;
    toggle.graphic = &check;
    // Sets the starting state before the listener is added, so that the first click turns the
    // toggle on.
    toggle.SetIsOnWithoutNotify(false);
    std::vector<bool> seen;
    toggle.onValueChanged.Add(CallbackId::Key(&seen), [&](bool on) { seen.push_back(on); });
    Down({250, 250});
    Up({250, 250});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.Enabled());
    // Already on after the first click, so this must not reach the listener; otherwise seen would
    // hold a second true. The next click turns it off, giving true, false.
    toggle.SetIsOn(true); // no change, no call
    Down({250, 250});
    Up({250, 250});
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // The graphic follows the state through its enabled flag, and the object that holds it stays
    // in the scene.
    EXPECT_FALSE(check.Enabled());
}

} // namespace
