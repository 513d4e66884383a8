/*
 * Checks the frame rate label and the restart key by stepping a real scene with chosen frame
 * times. The FPSCounter tests preset the running average, feed it frames of one length and read
 * the colour and text back from the label. Many equal frames let the average settle, while one
 * frame after a preset shows a single update. The BuildManager test has a scene of its own and
 * counts how often the registered builder runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "debug/BuildManager.h"
#include "debug/FPSCounter.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"

using namespace Engine;
using Toolkit::FPSCounter;

namespace {

struct FPSCounterTest : ::testing::Test {
    Scene scene;
    Text* text = nullptr;
    FPSCounter* counter = nullptr;
    void SetUp() override {
        SceneObject& o = scene.CreateObject("FPS");
        text = &o.AddComponent<Text>();
        counter = &o.AddComponent<FPSCounter>();
        counter->fpsText = text;
    }
    // The time scale is static and outlasts the scene, so a test that stops time must not leave it
    // stopped for the next one.
    void TearDown() override { Time::SetTimeScale(1.f); }
    void Frames(int n, float realDelta) {
        for (int i = 0; i < n; ++i)
            scene.Step(realDelta);
    }
    // Text without a line break comes back whole, since npos + 1 wraps to 0.
    static std::string FpsLine(const std::string& t) { return t.substr(t.find('\n') + 1); }
};

TEST_F(FPSCounterTest, SteadyRatesSettleIntoTheirColourBand) {
    struct Case {
        float fps;
        Color color;
        const char* line;
    };
    const Case cases[] = {{60.f, FPSCounter::GreenColor, "FPS:  60"},
                          {30.f, FPSCounter::OrangeColor, "FPS:  30"},
                          {20.f, FPSCounter::RedColor, "FPS:  20"}};
    for (const Case& c : cases) {
        // Starts each case from the same average. After 200 frames the share left of that start is
        // 0.9^200, far below the digits shown.
        counter->deltaTime = 0.f;
        Frames(200, 1.f / c.fps);
        EXPECT_EQ(text->color, c.color) << c.fps;
        EXPECT_EQ(FpsLine(text->text), c.line);
    }
    EXPECT_EQ(text->text.substr(0, text->text.find('\n')), "MS: 50.0");
}

TEST_F(FPSCounterTest, BandEdgesAndTheMovingAverage) {
    // Exactly 25 is orange, exactly 35 green.
    counter->deltaTime = 1.f / 25.f;
    // A frame as long as the preset average leaves the average on the edge.
    Frames(1, 1.f / 25.f);
    EXPECT_EQ(text->color, FPSCounter::OrangeColor);
    counter->deltaTime = 1.f / 35.f;
    Frames(1, 1.f / 35.f);
    EXPECT_EQ(text->color, FPSCounter::GreenColor);

    // From 0, each frame weighs 0.1: one 1/60 s frame averages to 1/600 s, far above the real rate.
    counter->deltaTime = 0.f;
    Frames(1, 1.f / 60.f);
    EXPECT_FLOAT_EQ(counter->deltaTime, 0.1f / 60.f);
    EXPECT_EQ(text->text, "MS: 1.7\nFPS:  600");
    // After 20 steady frames it is within about 12 % of the true frame time.
    Frames(19, 1.f / 60.f);
    // The start still weighs 0.9^20, about 0.12, so the average is near 0.88/60 s, between the two
    // bounds.
    EXPECT_NEAR(counter->deltaTime, 1.f / 60.f, 0.125f / 60.f);
    EXPECT_GT(counter->deltaTime, 0.87f / 60.f);
}

TEST_F(FPSCounterTest, EveryRefreshShowsTheReadingWhateverElseWroteTheLabel) {
    Frames(200, 1.f / 60.f);
    ASSERT_EQ(text->text, "MS: 16.7\nFPS:  60");
    // A steady rate shows the same digits; text written by anything else goes at the next refresh.
    for (const char* other : {"other", "", "MS: 16.7\nFPS:  61"}) {
        text->text = other;
        Frames(1, 1.f / 60.f);
        EXPECT_EQ(text->text, "MS: 16.7\nFPS:  60") << other;
    }
    // 0.9^60 leaves about 0.03 ms of the old 16.7 ms gap, so the reading is 33.30 ms and already
    // shows 33.3.
    Frames(60, 1.f / 30.f);
    EXPECT_EQ(text->text, "MS: 33.3\nFPS:  30");
    counter->fpsText = nullptr;
    Text& other = text->GetSceneObject().AddComponent<Text>();
    counter->fpsText = &other; // a new label is written at once, though the digits are the same
    Frames(1, 1.f / 30.f);
    EXPECT_EQ(other.text, "MS: 33.3\nFPS:  30");
}

TEST_F(FPSCounterTest, HalvesRoundAwayFromZero) {
    counter->deltaTime = 0.03125f; // 31.25 ms exactly, so the average stays put
    Frames(1, 0.03125f);
    EXPECT_EQ(text->text, "MS: 31.3\nFPS:  32");
}

TEST_F(FPSCounterTest, TheTimeScaleDoesNotChangeTheReading) {
    // With scaled time standing still, the reading can only come from the real frame time.
    Time::SetTimeScale(0.f);
    Frames(200, 1.f / 60.f);
    EXPECT_EQ(FpsLine(text->text), "FPS:  60");
}

TEST(BuildManagerTest, F1ReloadsTheFirstSceneOncePerPress) {
    Scene scene;
    int builds = 0;
    // Each build makes a new BuildManager along with the level, so the restart key has a listener
    // after a reload too.
    scene.RegisterScene(0, [&builds](Scene& s) {
        ++builds;
        s.CreateObject("Restart").AddComponent<BuildManager>();
        s.CreateObject("Level");
    });
    scene.LoadScene(0);
    scene.Step(0.02f);
    ASSERT_EQ(builds, 1);
    SceneObject* before = scene.Find("Level");
    ASSERT_NE(before, nullptr);
    scene.Step(0.02f);

    // No release is sent, so the five steps after the reload check that one press does not build
    // again.
    Input::KeyDown("F1");
    scene.Step(0.02f);
    EXPECT_EQ(builds, 2);
    for (int i = 0; i < 5; ++i)
        scene.Step(0.02f);
    EXPECT_EQ(builds, 2);
    EXPECT_NE(scene.Find("Level"), nullptr);

    Input::KeyDown("F2");
    scene.Step(0.02f);
    EXPECT_EQ(builds, 2);
}

} // namespace
