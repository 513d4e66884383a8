#pragma once
// A scene with one overlay canvas on a 540 x 960 screen, and helpers to add elements to it.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UI.h"

namespace UiTest {

using namespace Engine;

struct UiScene : ::testing::Test {
    Scene scene;
    SceneObject& canvasObject = scene.CreateObject("Canvas");
    Canvas& canvas = canvasObject.AddComponent<Canvas>();

    UiScene() { Screen::SetSize(540, 960); }
    ~UiScene() override { Screen::SetSize(540, 960); }

    // An element with point anchors at `anchor`, its pivot there too, offset and size in reference units.
    RectTransform& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position,
                           Vec2 size, Vec2 pivot = Vec2(0.5f)) {
        SceneObject& o = scene.CreateObject(name, &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.SetAnchorMin(anchor);
        rt.SetAnchorMax(anchor);
        rt.SetPivot(pivot);
        rt.SetAnchoredPosition(position);
        rt.SetSizeDelta(size);
        return rt;
    }
    // An element whose lower-left corner is at `min` (pixels, with a canvas scale of 1) with an image.
    Image& Box(SceneObject& parent, const std::string& name, Vec2 min, Vec2 size) {
        RectTransform& rt = Element(parent, name, Vec2(0.f), min, size, Vec2(0.f));
        return rt.GetSceneObject().AddComponent<Image>();
    }
    void Frame() { scene.Step(1.f / 60.f); }
    void Down(Vec2 p, int id = 0) {
        Input::PointerDown(p, id);
        Frame();
    }
    void Move(Vec2 p, int id = 0) {
        Input::PointerMove(p, id);
        Frame();
    }
    void Up(Vec2 p, int id = 0) {
        Input::PointerUp(p, id);
        Frame();
    }
};

inline void ExpectRect(const Rect& r, Vec2 min, Vec2 size) {
    EXPECT_NEAR(r.min.x, min.x, 1e-3f);
    EXPECT_NEAR(r.min.y, min.y, 1e-3f);
    EXPECT_NEAR(r.size.x, size.x, 1e-3f);
    EXPECT_NEAR(r.size.y, size.y, 1e-3f);
}

} // namespace UiTest
