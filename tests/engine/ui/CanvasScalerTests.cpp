/*
 * Checks how a CanvasScaler turns a screen size into a scale factor and how a Canvas makes use of
 * it. The first two tests pass sizes straight to ComputeScaleFactor; the last one sets the global
 * Screen size and reads the result through the Canvas on the same object.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

using namespace Engine;

namespace {

// One row of settings with the factor they should give. Reference and match matter when scaling
// with the screen size, constant when the pixel size is fixed.
struct ScalerCase {
    CanvasScaleMode mode;
    Vec2 reference;
    float match;
    float constant;
    Vec2 screen;
    float expected;
};

TEST(CanvasScalerTest, ScaleFactorFollowsModeReferenceAndMatch) {
    const CanvasScaleMode size = CanvasScaleMode::ScaleWithScreenSize;
    const CanvasScaleMode pixel = CanvasScaleMode::ConstantPixelSize;
    // Take the 2160x1920 screen: its width ratio is 2 and its height ratio 1, and a match of 0.5
    // gives 2^0.5 * 1^0.5, about 1.414, where a plain average would give 1.5.
    const ScalerCase cases[] = {
        {size, {1080, 1920}, 0.f, 1, {540, 960}, 0.5f},
        {size, {1080, 1920}, 1.f, 1, {540, 960}, 0.5f},
        {size, {1080, 1920}, 0.f, 1, {1080, 2340}, 1.f},           // width decides
        {size, {1080, 1920}, 1.f, 1, {1080, 2340}, 2340.f / 1920}, // height decides
        {size, {1080, 1920}, 0.5f, 1, {1080, 2340}, std::sqrt(2340.f / 1920)},
        {size, {1080, 1920}, 0.5f, 1, {2160, 1920}, std::sqrt(2.f)}, // blended in log space, not 1.5
        {size, {1536, 2048}, 0.f, 1, {768, 1024}, 0.5f},
        {size, {1080, 1920}, 3.f, 1, {1080, 2340}, 2340.f / 1920}, // match beyond 1 counts as 1
        {pixel, {1080, 1920}, 0.f, 2, {540, 960}, 2.f},
        {pixel, {1080, 1920}, 1.f, 1, {2000, 100}, 1.f},
    };
    Scene scene;
    auto& scaler = scene.CreateObject("Canvas").AddComponent<CanvasScaler>();
    // A single scaler serves all rows, so each pass sets all four values and nothing carries over
    // from the row before.
    for (const ScalerCase& c : cases) {
        scaler.SetUiScaleMode(c.mode);
        scaler.SetReferenceResolution(c.reference);
        scaler.SetMatchWidthOrHeight(c.match);
        scaler.SetScaleFactor(c.constant);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.expected, 1e-4f)
            << "screen " << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
}

TEST(CanvasScalerTest, NonPositiveSizesFallBackToOneWithAWarning) {
    Scene scene;
    auto& scaler = scene.CreateObject("HUD").AddComponent<CanvasScaler>();
    // A reference width of 0 would put a zero under the division by which the width ratio is
    // found.
    scaler.SetReferenceResolution({0, 1920});
    Log::Capture log;
    EXPECT_EQ(scaler.ComputeScaleFactor({540, 960}), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Lines()[0].text.find("HUD"), std::string::npos);
    // The second bad setting is in the other mode, yet the same scaler stays silent and still
    // falls back to 1.
    scaler.SetUiScaleMode(CanvasScaleMode::ConstantPixelSize);
    scaler.SetScaleFactor(-2);
    EXPECT_EQ(scaler.ComputeScaleFactor({540, 960}), 1.f);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "warned once per scaler";
}

TEST(CanvasScalerTest, CanvasReferenceSizeIsTheScreenInReferenceUnits) {
    Screen::SetSize(540, 960);
    Scene scene;
    auto& o = scene.CreateObject("Canvas");
    auto& canvas = o.AddComponent<Canvas>();
    EXPECT_EQ(canvas.ScaleFactor(), 1.f) << "without a scaler one unit is one pixel";
    auto& scaler = o.AddComponent<CanvasScaler>();
    scaler.SetReferenceResolution({1080, 1920});
    // The scaler was added after the canvas had already answered 1, so the canvas must take notice
    // of it later.
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 0.5f);
    // 540 / 0.5 = 1080 and 960 / 0.5 = 1920.
    EXPECT_EQ(canvas.ReferenceSize(), Vec2(1080, 1920));
}

} // namespace
