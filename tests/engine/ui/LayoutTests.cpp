/*
 * Checks the layout of canvas elements: the pixel rectangles and world positions it gives, the
 * order of the draw list and how much work a change costs. The first fixture sets a scaler to half
 * a pixel per unit and compares results with rectangles worked out by hand. The later fixtures
 * build on it and read the layout's own counters around a frame, first for passes and then for
 * single elements placed. A change is picked up either by the next frame or by an earlier read of
 * a rectangle, so where a test reads affects what it counts.
 */
#include <functional>
#include <string>
#include <vector>

#include "UiTestScene.h"

using namespace UiTest;

namespace {

struct LayoutTest : UiScene {
    CanvasScaler& scaler = canvasObject.AddComponent<CanvasScaler>();
    LayoutTest() { scaler.SetReferenceResolution({1080, 1920}); } // 0.5 pixels per unit on 540 x 960
};

TEST_F(LayoutTest, AnchoredElementsGetPixelRectanglesAndPivotPositions) {
    RectTransform& corner = Element(canvasObject, "Corner", {0, 0}, {20, 40}, {200, 100}, {0, 0});
    RectTransform& topRight = Element(canvasObject, "TopRight", {1, 1}, {-10, -10}, {100, 100}, {1, 1});
    RectTransform& stretched = Element(canvasObject, "Stretched", {0, 0}, {0, 0}, {-40, -40});
    // With anchors at opposite corners the size is added to the parent's size: -40 units is -20
    // pixels, so 540 x 960 becomes 520 x 940. The pivot in the middle splits that into a margin of
    // 10 on each side.
    stretched.SetAnchorMax({1, 1});
    RectTransform& inner = Element(stretched.GetSceneObject(), "Inner", {0.5f, 0.5f}, {0, 100}, {60, 20});
    Frame(); // laid out after the frame

    ExpectRect(corner.GetScreenRect(), {10, 20}, {100, 50});
    // The anchor is the screen corner (540, 960). The offset of -10 units moves the pivot to (535,
    // 955), and as the pivot is the element's own top right corner, the 50 pixel square starts at
    // (485, 905).
    ExpectRect(topRight.GetScreenRect(), {485, 905}, {50, 50});
    ExpectRect(stretched.GetScreenRect(), {10, 10}, {520, 940});
    ExpectRect(inner.GetScreenRect(), {255, 525}, {30, 10});
    EXPECT_EQ(corner.GetTransform().Position(), Vec3(10, 20, 0)) << "world position = pivot in pixels";
    EXPECT_EQ(topRight.GetTransform().Position(), Vec3(535, 955, 0));
    EXPECT_EQ(inner.GetTransform().Position(), Vec3(270, 530, 0));
    EXPECT_EQ(canvasObject.GetTransform().Position(), Vec3(270, 480, 0));
    EXPECT_TRUE(corner.ContainsScreenPoint({10, 20}));
    // Both the lower left corner and the opposite one at (110, 70) count as inside; one pixel
    // further does not.
    EXPECT_TRUE(corner.ContainsScreenPoint({110, 70}));
    EXPECT_FALSE(corner.ContainsScreenPoint({111, 50}));
    EXPECT_FALSE(corner.ContainsScreenPoint({50, 19}));
}

TEST_F(LayoutTest, ScreenChangesAndEditsShowAfterTheNextFrame) {
    RectTransform& bar = Element(canvasObject, "Bar", {0, 1}, {0, 0}, {0, 200}, {0.5f, 1});
    bar.SetAnchorMax({1, 1});
    Frame();
    ExpectRect(bar.GetScreenRect(), {0, 860}, {540, 100});
    Screen::SetSize(1080, 2340); // width-matched: 1 pixel per unit
    // Only the height changes. The width stays at zero because the anchors already span the
    // canvas, so the bar follows the new screen width by itself.
    bar.SetSizeDelta({bar.SizeDelta().x, 300});
    Frame();
    ExpectRect(bar.GetScreenRect(), {0, 2040}, {1080, 300});
    EXPECT_EQ(bar.GetTransform().Position(), Vec3(540, 2340, 0));
}

TEST_F(LayoutTest, LocalScaleScalesAnElementAndItsChildrenAboutThePivot) {
    RectTransform& panel = Element(canvasObject, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 200});
    RectTransform& child = Element(panel.GetSceneObject(), "Child", {0.5f, 0.5f}, {50, 0}, {20, 20});
    panel.GetTransform().SetLocalScale({2, 2, 1});
    Frame();
    ExpectRect(panel.GetScreenRect(), {170, 380}, {200, 200});
    // The scale applies to the child's offset as well as to its size. Its 50 units are 25 pixels,
    // doubled to 50, so its centre is at 270 + 50 = 320; its 20 units are 10 pixels, doubled to
    // 20, so it starts at 310.
    ExpectRect(child.GetScreenRect(), {310, 470}, {20, 20});
    EXPECT_EQ(child.UnitScale(), Vec2(1.f));
    EXPECT_EQ(child.GetTransform().Position(), Vec3(320, 480, 0));
}

TEST_F(LayoutTest, ObjectsWithoutARectTakeTheParentsRectangleAndHiddenOnesAreNotDrawn) {
    RectTransform& panel = Element(canvasObject, "Panel", {0, 0}, {100, 100}, {200, 100}, {0, 0});
    SceneObject& fill = scene.CreateObject("Fill", &panel.GetSceneObject());
    Image& fillImage = fill.AddComponent<Image>();
    // Anchored to the top right of an object without a rectangle of its own, so it is placed
    // against the one passed down from the panel, which ends at (150, 100). Its 10 pixel size then
    // puts its corner at (140, 90).
    RectTransform& hidden = Element(fill, "Hidden", {1, 1}, {0, 0}, {20, 20}, {1, 1});
    hidden.GetSceneObject().AddComponent<Image>();
    hidden.GetSceneObject().SetActive(false);
    Frame();
    const auto& items = scene.System<CanvasLayout>().DrawList();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].graphic.Get(), &fillImage);
    ExpectRect(items[0].rect, {50, 50}, {100, 50});
    EXPECT_EQ(items[0].unitScale, Vec2(0.5f));
    ExpectRect(hidden.GetScreenRect(), {140, 90}, {10, 10}); // hidden elements keep an up-to-date rectangle
}

TEST_F(LayoutTest, DrawListRunsByCanvasOrderThenHierarchy) {
    // Made before the boxes of the other canvas, so if creation order decided the drawing, its box
    // would come first. Its sort order must put it last.
    SceneObject& front = scene.CreateObject("Front");
    front.AddComponent<Canvas>().SetSortOrder(5);
    Image& onFront = Box(front, "OnFront", {0, 0}, {10, 10});
    Image& parent = Box(canvasObject, "Parent", {0, 0}, {10, 10});
    Image& child = Box(parent.GetSceneObject(), "Child", {0, 0}, {10, 10});
    Image& sibling = Box(canvasObject, "Sibling", {0, 0}, {10, 10});
    SceneObject& nested = scene.CreateObject("Nested", &canvasObject);
    nested.AddComponent<Canvas>().SetSortOrder(100); // part of its parent canvas
    Image& inNested = Box(nested, "InNested", {0, 0}, {10, 10});
    Frame();
    std::vector<Graphic*> order;
    for (const auto& item : scene.System<CanvasLayout>().DrawList())
        order.push_back(item.graphic.Get());
    // Within a canvas a parent comes before its child, and the child before the parent's next
    // sibling. The nested canvas has order 100 but is still drawn before the front canvas with 5,
    // since its own order does not count inside its parent.
    EXPECT_EQ(order, (std::vector<Graphic*>{&parent, &child, &sibling, &inNested, &onFront}));
}

} // namespace

namespace {

struct LayoutOnChangeTest : LayoutTest {
    CanvasLayout& layout = scene.System<CanvasLayout>();
    Image& box = Box(canvasObject, "Box", {10, 10}, {100, 100});
    RectTransform& rect = *box.GetComponent<RectTransform>();
    Text& label = rect.GetSceneObject().AddComponent<Text>();

    // Passes made by one frame.
    int PassesInAFrame() {
        const int before = layout.LayoutCount();
        Frame();
        return layout.LayoutCount() - before;
    }
};

TEST_F(LayoutOnChangeTest, FramesWithoutAChangeDoNoLayoutAndEveryKindOfChangeDoesOne) {
    EXPECT_EQ(PassesInAFrame(), 1) << "the first frame lays the canvas out";
    EXPECT_EQ(PassesInAFrame(), 0);
    label.text = "1234"; // texts are drawn from the label itself
    // Writing the value it already has must not mark the element as changed.
    rect.SetAnchoredPosition(rect.AnchoredPosition());
    Input::PointerMove({50, 50}); // pointer hits read the current layout
    EXPECT_EQ(PassesInAFrame(), 0);
    // Moves the pointer off the box, which covers 5 to 55 pixels both ways, before the changes
    // below start.
    Input::PointerMove({500, 500});

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    // The entries build on one another and must keep their order: "shown" undoes "hidden",
    // "element removed" looks up what "new element" made, and the disabled box stays disabled to
    // the end.
    const Change changes[] = {
        {"placement",
         [&] {
             rect.SetAnchoredPosition({30, 10});
         }},
        {"size",
         [&] {
             rect.SetSizeDelta({50, 100});
         }},
        {"anchors",
         [&] {
             rect.SetAnchorMax({1, 0});
         }},
        {"screen size", [&] { Screen::SetSize(1080, 1920); }},
        {"canvas scale",
         [&] {
             scaler.SetReferenceResolution({540, 960});
         }},
        {"canvas order", [&] { canvas.SetSortOrder(2); }},
        {"hidden", [&] { rect.GetSceneObject().SetActive(false); }},
        {"shown", [&] { rect.GetSceneObject().SetActive(true); }},
        {"graphic disabled", [&] { box.SetEnabled(false); }},
        {"new element",
         [&] {
             Box(canvasObject, "Other", {0, 0}, {5, 5});
         }},
        {"element removed", [&] { scene.Destroy(*scene.Find("Canvas/Other")); }},
        {"canvas hidden", [&] { canvasObject.SetActive(false); }},
        {"canvas shown", [&] { canvasObject.SetActive(true); }},
    };
    // One pass each; a removal is seen when the object goes at the end of its frame.
    for (const Change& c : changes) {
        c.make();
        const int passes = PassesInAFrame();
        // Adds up two frames because the pass may fall in either of them. The third frame then
        // shows that the change doesn't go on causing passes.
        EXPECT_EQ(passes + PassesInAFrame(), 1) << c.name;
        EXPECT_EQ(PassesInAFrame(), 0) << "after " << c.name;
    }
    EXPECT_EQ(layout.DrawList().size(), 1u) << "the label; the box is disabled and the other one gone";
}

TEST_F(LayoutOnChangeTest, CanvasValuesSetAgainDoNoLayoutAndADestroyedScalerCountsAtOnce) {
    // Uses up the first layout of the canvas, which would otherwise be counted below as if the
    // repeated values had caused it.
    Frame();
    scaler.SetReferenceResolution(scaler.ReferenceResolution());
    scaler.SetMatchWidthOrHeight(scaler.MatchWidthOrHeight());
    canvas.SetSortOrder(canvas.SortOrder());
    Screen::SetSize(Screen::Width(), Screen::Height());
    EXPECT_EQ(PassesInAFrame(), 0) << "nothing changed";

    EXPECT_EQ(rect.UnitScale(), Vec2(0.5f));
    scene.Destroy(scaler);
    // Destroy only takes the scaler away at the end of the frame, yet this read must already leave
    // it out. Otherwise one frame would still be drawn at half size.
    EXPECT_EQ(rect.UnitScale(), Vec2(1.f)) << "read back before the scaler is gone: drawn 1:1 already";
    const int passes = PassesInAFrame();
    EXPECT_EQ(passes + PassesInAFrame(), 1) << "its removal at the end of the frame makes one more";
    EXPECT_EQ(PassesInAFrame(), 0);
    EXPECT_EQ(rect.UnitScale(), Vec2(1.f));
}

TEST_F(LayoutOnChangeTest, AReadAfterAChangeSeesTheNewLayoutBeforeTheFrameEnds) {
    Frame();
    ExpectRect(rect.GetScreenRect(), {5, 5}, {50, 50});
    rect.SetAnchoredPosition({100, 200});
    ExpectRect(rect.GetScreenRect(), {50, 100}, {50, 50});
    EXPECT_EQ(rect.GetTransform().Position(), Vec3(50, 100, 0)) << "the object was moved by that read";
    Screen::SetSize(1080, 1920);
    // The box has its pivot at its lower left corner, so the pivot on screen is the anchored
    // position times the scale: (100, 200) units at the new scale of 1.
    EXPECT_EQ(rect.ScreenPivot(), Vec2(100, 200));
    EXPECT_EQ(rect.UnitScale(), Vec2(1.f));
    // The reads above already did the layout for both changes, so the frame finds nothing left to
    // do.
    EXPECT_EQ(PassesInAFrame(), 0) << "already up to date";
}

} // namespace

namespace {

// A panel with a child, beside a row of other elements that a change of the panel must leave alone.
struct SubtreeLayoutTest : LayoutOnChangeTest {
    RectTransform& panel = Element(canvasObject, "Panel", {0.5f, 0.5f}, {0, 0}, {200, 200});
    RectTransform& child = Element(panel.GetSceneObject(), "Child", {1, 1}, {-10, -10}, {40, 40}, {1, 1});
    // The panel itself has no graphic and so is missing from the draw list. The child's image
    // brings the subtree into it, and the panel is compared by its position instead.
    Image& childImage = child.GetSceneObject().AddComponent<Image>();
    SubtreeLayoutTest() {
        for (int i = 0; i < 8; ++i)
            Box(canvasObject, "Row" + std::to_string(i), {i * 20.f, 0}, {10, 10});
        Frame();
    }

    // Counts elements placed rather than passes, which tells a pass over one subtree from one over
    // the whole canvas with its row of boxes.
    int64_t PlacedInAFrame() {
        const int64_t before = layout.PlacedCount();
        Frame();
        return layout.PlacedCount() - before;
    }
    // What a whole pass gives for everything drawn and for the panel's objects.
    struct Snapshot {
        std::vector<Rect> rects;
        std::vector<Vec2> units;
        Vec3 panelPosition, childPosition;
    };
    Snapshot Take() const {
        Snapshot s;
        for (const auto& item : layout.DrawList()) {
            s.rects.push_back(item.rect);
            s.units.push_back(item.unitScale);
        }
        s.panelPosition = panel.GetTransform().Position();
        s.childPosition = child.GetTransform().Position();
        return s;
    }
    void ExpectSameAsAWholePass() {
        const Snapshot placed = Take();
        // Forces a full layout over the result of the partial one. The snapshot must be taken
        // before this call, since the pass overwrites the values it is compared with.
        layout.Layout();
        const Snapshot whole = Take();
        ASSERT_EQ(placed.rects.size(), whole.rects.size());
        for (size_t i = 0; i < placed.rects.size(); ++i) {
            ExpectRect(placed.rects[i], whole.rects[i].min, whole.rects[i].size);
            EXPECT_EQ(placed.units[i], whole.units[i]);
        }
        EXPECT_EQ(placed.panelPosition, whole.panelPosition);
        EXPECT_EQ(placed.childPosition, whole.childPosition);
    }
};

TEST_F(SubtreeLayoutTest, APlacementOrScaleChangePlacesOnlyThatElementAndItsChildren) {
    struct Change {
        const char* name;
        std::function<void()> make;
        int64_t placed;
    };
    const Change changes[] = {
        {"panel moved",
         [&] {
             panel.SetAnchoredPosition({30, -20});
         },
         2},
        {"panel resized",
         [&] {
             panel.SetSizeDelta({300, 100});
         },
         2},
        {"panel scaled",
         [&] {
             panel.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
         },
         2},
        {"child moved",
         [&] {
             child.SetAnchoredPosition({-20, -5});
         },
         1},
        {"child and panel moved",
         [&] {
             // Both the child and its parent change in the same frame. The count stays at 2, so
             // the child is placed once with its parent and not a second time for its own change.
             child.SetPivot({0.5f, 0.5f});
             panel.SetAnchorMin({0.2f, 0.2f});
         },
         2},
        {"same scale again",
         [&] {
             panel.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
         },
         0},
    };
    for (const Change& c : changes) {
        c.make();
        EXPECT_EQ(PlacedInAFrame(), c.placed) << c.name;
        ExpectSameAsAWholePass();
    }
    // Checks the sum of all the changes. In units the panel is 624 x 676 about (408, 652), and
    // scaled by (1.5, 0.5) its top right corner is (876, 821). The child's offset (-20, -5)
    // becomes (-30, -2.5), which puts its centre at (846, 818.5), or (423, 409.25) in pixels. Half
    // of its 30 x 10 pixels off that gives the corner.
    ExpectRect(child.GetScreenRect(), {408, 404.25f}, {30, 10});
}

TEST_F(SubtreeLayoutTest, AReadInsideTheFrameSeesAParentsChangeAtOnce) {
    panel.SetAnchoredPosition({100, 0});
    panel.GetTransform().SetLocalScale({2, 2, 1});
    // What money flying to a display reads: the world position of an element under the changed one.
    EXPECT_EQ(child.ScreenPivot(), Vec2(410, 570));
    EXPECT_EQ(child.GetTransform().Position(), Vec3(410, 570, 0));
    EXPECT_EQ(PlacedInAFrame(), 0) << "already up to date";
}

TEST_F(SubtreeLayoutTest, AnElementMovedToAnotherParentIsPlacedInIt) {
    RectTransform& other = Element(canvasObject, "Other", {0, 0}, {0, 0}, {100, 100}, {0, 0});
    Frame();
    const int before = layout.LayoutCount();
    // With false the local values are kept, so the same anchors and offset now apply to the new
    // parent. Its rectangle ends at (50, 50); 5 pixels in and 20 pixels of size give a corner at
    // (25, 25).
    child.GetTransform().SetParent(&other.GetTransform(), false);
    ExpectRect(child.GetScreenRect(), {25, 25}, {20, 20});
    EXPECT_EQ(layout.LayoutCount() - before, 1);
    EXPECT_EQ(PlacedInAFrame(), 0);
    panel.SetAnchoredPosition({50, 50});
    EXPECT_EQ(PlacedInAFrame(), 1) << "the panel alone: the child left it";
}

TEST_F(SubtreeLayoutTest, ElementsNoWholePassReachedAreLookedForOnce) {
    // Made on hidden objects, they were never enabled, so only their placement tells of them.
    SceneObject& hidden = scene.CreateObject("Hidden", &canvasObject);
    // Hidden before the element is added; in the other order the new component would be enabled
    // and announce itself that way.
    hidden.SetActive(false);
    RectTransform& late = Element(hidden, "Late", {0, 0}, {100, 100}, {40, 40}, {0, 0});
    SceneObject& loose = scene.CreateObject("Loose"); // under no canvas
    loose.SetActive(false);
    RectTransform& offCanvas = Element(loose, "OffCanvas", {0, 0}, {0, 0}, {10, 10});
    EXPECT_EQ(PassesInAFrame(), 1);
    ExpectRect(late.GetScreenRect(), {50, 50}, {20, 20});
    EXPECT_FALSE(offCanvas.IsLaidOut());
    offCanvas.SetAnchoredPosition({2, 2});
    offCanvas.GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_EQ(PassesInAFrame(), 0) << "known to be off every canvas";
}

TEST_F(SubtreeLayoutTest, AScalerAddedLaterAndARemovedRectAreSeen) {
    SceneObject& front = scene.CreateObject("Front");
    front.AddComponent<Canvas>();
    Image& mark = Box(front, "Mark", {100, 100}, {10, 10});
    Frame();
    ExpectRect(mark.GetComponent<RectTransform>()->GetScreenRect(), {100, 100}, {10, 10});
    front.AddComponent<CanvasScaler>().SetReferenceResolution({1080, 1920});
    Frame();
    ExpectRect(mark.GetComponent<RectTransform>()->GetScreenRect(), {50, 50}, {5, 5});

    // The transform of a removed rect no longer tells it of scale changes.
    scene.Destroy(*mark.GetComponent<RectTransform>());
    // The rect goes at the end of the first frame, and the second takes up the pass its removal
    // may cause. Only then does a count of zero speak for the scale change alone.
    Frame();
    Frame();
    mark.GetTransform().SetLocalScale({3, 3, 3});
    EXPECT_EQ(PassesInAFrame(), 0);
}

} // namespace
