/*
 * Checks how the reference scaler sets up the CanvasScaler on the same object: it derives a
 * reference width from the screen's aspect ratio and passes on height, scale mode and match. This
 * happens once, when the component wakes, so the screen size, which is global, has to be set
 * before the canvas is built or loaded. The cases cover the arithmetic, later screen changes, an
 * object with no CanvasScaler, and fields read from JSON.
 */
#include "toolkit/input/CanvasReferenceScaler.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "toolkit/ToolkitTypes.h"

using namespace Engine;
using Toolkit::CanvasReferenceScaler;

namespace {

struct CanvasReferenceScalerTest : ::testing::Test {
    Scene scene;
    // The screen size outlives the test, so the 540 x 960 that other tests count on is put back.
    ~CanvasReferenceScalerTest() override { Screen::SetSize(540, 960); }

    // A canvas whose reference scaler wakes with the given fields on a screen of `screen` pixels.
    CanvasReferenceScaler& Make(Vec2 screen, Vec2 main = {1536, 2048}, float match = 0,
                                CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize) {
        Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
        SceneObject& o = scene.CreateObject("Canvas");
        // While the object is inactive its components don't wake. That leaves time to set the
        // fields, which are read on waking; SetActive(true) below then triggers the adjustment.
        o.SetActive(false);
        o.AddComponent<Canvas>();
        o.AddComponent<CanvasScaler>();
        auto& r = o.AddComponent<CanvasReferenceScaler>();
        r.mainReferenceResolution = main;
        r.widthHeightMatch = match;
        r.scaleMode = mode;
        o.SetActive(true);
        return r;
    }
};

TEST_F(CanvasReferenceScalerTest, ReferenceWidthFollowsTheAspectRatioAndHeightStays) {
    struct Case {
        Vec2 screen, main, expected;
    };
    // The expected width is main.x * (screen.x / screen.y) / 0.4618, so main's own shape plays no
    // part. For 1080 x 2340 that is 1536 * 0.461538 / 0.4618 = 1535.13, for 540 x 960 it is 1536 *
    // 0.5625 / 0.4618 = 1870.94. The height is main.y unchanged and can be compared exactly.
    const Case cases[] = {
        {{1080, 2340}, {1536, 2048}, {1535.130f, 2048}}, // a tall phone, near the main aspect
        {{1536, 2048}, {1536, 2048}, {2494.586f, 2048}}, // a tablet
        {{4618, 10000}, {1536, 2048}, {1536, 2048}},     // exactly the main aspect
        {{540, 960}, {1536, 2048}, {1870.940f, 2048}},
        {{2048, 1536}, {1536, 2048}, {4434.820f, 2048}}, // landscape
        {{1080, 1920}, {1000, 500}, {1218.060f, 500}},
    };
    for (const Case& c : cases) {
        const CanvasScaler* scaler = Make(c.screen, c.main).UiScaler();
        ASSERT_NE(scaler, nullptr);
        EXPECT_NEAR(scaler->ReferenceResolution().x, c.expected.x, 0.01f) << c.screen.x << "x" << c.screen.y;
        EXPECT_EQ(scaler->ReferenceResolution().y, c.expected.y) << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(CanvasReferenceScalerTest, SetsModeAndMatchAndTheCanvasScalesByIt) {
    CanvasReferenceScaler& r = Make({1080, 2340}, {1536, 2048}, 0.f);
    EXPECT_NEAR(r.GetSceneObject().GetComponent<Canvas>()->ScaleFactor(), 0.70352f, 1e-4f)
        << "matching the width: 1080 pixels over 1535.13 reference units";

    const CanvasScaler& other =
        *Make({1080, 2340}, {1536, 2048}, 0.7f, CanvasScaleMode::ConstantPixelSize).UiScaler();
    EXPECT_EQ(other.UiScaleMode(), CanvasScaleMode::ConstantPixelSize);
    EXPECT_FLOAT_EQ(other.MatchWidthOrHeight(), 0.7f);
}

TEST_F(CanvasReferenceScalerTest, AdjustsOnlyWhenCreated) {
    CanvasReferenceScaler& r = Make({1080, 2340});
    Screen::SetSize(1536, 2048);
    scene.Step(1.f / 60.f);
    // Neither a step nor switching the object off and on adjusts again. A new adjustment at 1536 x
    // 2048 would give 2494.59 instead of 1535.13.
    r.GetSceneObject().SetActive(false);
    r.GetSceneObject().SetActive(true);
    scene.Step(1.f / 60.f);
    EXPECT_NEAR(r.UiScaler()->ReferenceResolution().x, 1535.13f, 0.01f);
}

TEST_F(CanvasReferenceScalerTest, WithoutACanvasScalerItWarnsAndDoesNothing) {
    Log::Capture log;
    // The object is active, so the component wakes inside AddComponent and looks for its
    // CanvasScaler at once.
    auto& r = scene.CreateObject("HUD").AddComponent<CanvasReferenceScaler>();
    EXPECT_EQ(r.UiScaler(), nullptr);
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines()[0].text.find("CanvasReferenceScaler on 'HUD'"), std::string::npos)
        << log.Lines()[0].text;
    scene.Step(1.f / 60.f);
    // A scaler added later is not picked up.
    auto& late = r.GetSceneObject().AddComponent<CanvasScaler>();
    scene.Step(1.f / 60.f);
    // 1080 x 1920 is the reference a CanvasScaler starts with, so nothing has written to this one.
    EXPECT_EQ(late.ReferenceResolution(), Vec2(1080, 1920));
}

TEST_F(CanvasReferenceScalerTest, RegisteredFieldsCarryTheirDefaultsAndAttributesAndLoadFromData) {
    Toolkit::RegisterToolkitTypes();
    const TypeInfo* info = Registry::Find("CanvasReferenceScaler");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->FindField("mainReferenceResolution")->attributes.header, "Canvas Reference Setup");
    const FieldAttributes& match = info->FindField("widthHeightMatch")->attributes;
    EXPECT_EQ(match.rangeMin, 0.f);
    EXPECT_EQ(match.rangeMax, 1.f);
    ASSERT_NE(info->FindField("scaleMode"), nullptr);
    const CanvasReferenceScaler defaults;
    EXPECT_EQ(defaults.mainReferenceResolution, Vec2(1536, 2048));
    EXPECT_EQ(defaults.widthHeightMatch, 0.f);
    EXPECT_EQ(defaults.scaleMode, CanvasScaleMode::ScaleWithScreenSize);

    // The fields are read before the component wakes, whatever the order of the components in the file.
    Screen::SetSize(1536, 2048);
    // The reference scaler is listed before the CanvasScaler it writes to, and its mode wins over
    // the ConstantPixelSize given there. The screen's aspect is 1536 / 2048 = 0.75, so the width
    // becomes 1000 * 0.75 / 0.4618 = 1624.08.
    const char* hud = R"({ "name": "HUD", "components": [
        { "type": "CanvasReferenceScaler", "mainReferenceResolution": [1000, 500], "widthHeightMatch": 1,
          "scaleMode": "ScaleWithScreenSize" },
        { "type": "Canvas" },
        { "type": "CanvasScaler", "uiScaleMode": "ConstantPixelSize" } ] })";
    SceneObject& o = Instantiate(scene.System<Templates>().LoadFromText("hud.json", hud));
    const CanvasScaler& scaler = *o.GetComponent<CanvasScaler>();
    EXPECT_EQ(scaler.UiScaleMode(), CanvasScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 1.f);
    EXPECT_NEAR(scaler.ReferenceResolution().x, 1624.08f, 0.01f);
    EXPECT_EQ(scaler.ReferenceResolution().y, 500.f);
}

} // namespace
