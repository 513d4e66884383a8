// World labels behind solid geometry are left out of the frame, as the geometry hides the rest; those
// drawn keep their label's text runs.
#include <gtest/gtest.h>

#include "app/scene/SceneCollector.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/TextLabel.h"

namespace {

using namespace Engine;

// The camera at z = -10 looks along +z at a label on the origin, so the line of sight is the z
// axis, and a box is in the way when it covers x = 0, y = 0 somewhere between z = -10 and 0. The
// label is a child of the sign, so a test can hang more geometry on the same parent.
struct LabelScene {
    LabelScene() {
        SceneObject& eye = scene.CreateObject("Camera");
        eye.SetTag("MainCamera");
        eye.AddComponent<Camera>();
        eye.GetTransform().SetPosition({0.f, 0.f, -10.f}); // looking along +z
        sign = &scene.CreateObject("Sign");
        label = &scene.CreateObject("Label");
        label->GetTransform().SetParent(&sign->GetTransform(), false);
        label->AddComponent<TextLabel>().text = "POPCORN";
    }
    // A solid box of `size` at `at`, under `parent` when given.
    MeshRenderer& Box(Vec3 at, Vec3 size, SceneObject* parent = nullptr, Color colour = Color::White()) {
        SceneObject& o = scene.CreateObject("Box");
        if (parent) o.GetTransform().SetParent(&parent->GetTransform(), false);
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.size = size;
        r.color = colour;
        return r;
    }
    // Runs one frame of 1/60 s before collecting, so each call moves the scene on. The screen is
    // given the list's viewport size first, so both describe the same 540 x 960 picture.
    App::RenderList Collect() {
        scene.Step(1.f / 60.f);
        App::RenderList list;
        list.viewport = {540, 960};
        Screen::SetSize(list.viewport.x, list.viewport.y);
        App::CollectScene(scene, list);
        return list;
    }
    size_t Labels() { return Collect().labels.size(); }
    Scene scene;
    SceneObject* sign = nullptr;
    SceneObject* label = nullptr;
};

TEST(LabelOcclusion, AWallBetweenEyeAndLabelHidesItAndOneBesideOrSeeThroughDoesNot) {
    struct Case {
        const char* what;
        Vec3 at, size;
        Color colour;
        size_t shown;
    };
    // The wall at x = 3 is 3 wide, starts at 1.5 and misses the line at x = 0; the pillar at 0.2
    // is 0.5 wide, reaches from -0.05 to 0.45 and just covers it. The glass differs from the
    // hiding wall only in its alpha of 0.4.
    const Case cases[] = {
        {"nothing in the way", {0, 0, 20}, {1, 1, 1}, Color::White(), 1},
        {"a wall in front", {0, 0, -5}, {3, 3, 0.2f}, Color::White(), 0},
        {"a wall beside the line of sight", {3, 0, -5}, {3, 3, 0.2f}, Color::White(), 1},
        {"a wall behind the label", {0, 0, 3}, {3, 3, 0.2f}, Color::White(), 1},
        {"a glass wall in front", {0, 0, -5}, {3, 3, 0.2f}, Color{1, 1, 1, 0.4f}, 1},
        {"a thin pillar just in the line", {0.2f, 0, -2}, {0.5f, 4, 0.5f}, Color::White(), 0},
    };
    for (const Case& c : cases) {
        LabelScene s;
        s.Box(c.at, c.size, nullptr, c.colour);
        EXPECT_EQ(s.Labels(), c.shown) << c.what;
    }
}

TEST(LabelOcclusion, TheSignsOwnBodyDoesNotHideItsLabel) {
    LabelScene s;
    // Spans z from -1 to 1, so its front face lies between eye and label; only its place under the
    // sign exempts it.
    s.Box({0, 0, 0}, {2, 2, 2}, s.sign);     // the machine the label stands on, round its anchor
    s.Box({0, 0, -0.5f}, {1, 1, 1}, s.sign); // and a part of it in front
    EXPECT_EQ(s.Labels(), 1u);
    s.Box({0, 0, -4}, {2, 2, 0.2f}); // another object's wall
    EXPECT_EQ(s.Labels(), 0u);
}

TEST(LabelOcclusion, ADrawnLabelKeepsItsWeightAndColour) {
    for (const bool bold : {false, true}) {
        LabelScene s;
        auto& label = *s.label->GetComponent<TextLabel>();
        // Both values are tried, so a run that ignored the label's weight would fail one round.
        label.bold = bold;
        label.color = Color{0.9f, 0.2f, 0.1f, 1.f};
        const App::RenderList list = s.Collect();
        ASSERT_EQ(list.labels.size(), 1u);
        ASSERT_EQ(list.labels[0].runs.size(), 1u);
        EXPECT_EQ(list.labels[0].runs[0].bold, bold);
        EXPECT_FLOAT_EQ(list.labels[0].runs[0].color.r, 0.9f);
    }
}

} // namespace
