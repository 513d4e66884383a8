/*
 * Plays a 2 s clip in a bare scene stepped at a fixed 1/50 s and checks when it ends, pauses,
 * loops or is cut short. The fixture's listener stores Time::FrameCount() at each
 * loopPointReached, so tests compare whole frame numbers rather than rounded times. Frames() is
 * the step that moves the clip on, and a test's frame counts add up across its calls.
 */
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/video/VideoPlayer.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 50.f;

struct VideoTest : ::testing::Test {
    Scene scene;
    SceneObject& screen = scene.CreateObject("Movie");
    VideoPlayer& video = screen.AddComponent<VideoPlayer>();
    std::vector<int64_t> endedInFrames;
    VideoTest() {
        video.duration = 2.f;
        video.loopPointReached.Add(CallbackId::Key(this),
                                   [this](VideoPlayer&) { endedInFrames.push_back(Time::FrameCount()); });
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
};

TEST_F(VideoTest, PlayOnAwakeStartsItAndEndsExactlyAtTheClipsEnd) {
    ASSERT_TRUE(video.IsPlaying()) << "playOnAwake";
    Frames(99);
    EXPECT_TRUE(endedInFrames.empty());
    EXPECT_TRUE(video.IsPlaying());
    Frames(1);
    EXPECT_EQ(endedInFrames, std::vector<int64_t>{100});
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_DOUBLE_EQ(video.Time(), 2.0);
    Frames(50);
    EXPECT_EQ(endedInFrames.size(), 1u) << "raised once";
}

TEST_F(VideoTest, EndFollowsScaledTime) {
    // Table of time scales and the frame in which a 2 s clip ends.
    for (auto [scale, frame] : {std::pair{0.5f, 200}, std::pair{2.f, 50}}) {
        // Stopping first rewinds the clip that playOnAwake or the previous pass left behind, so
        // each scale is measured from time 0.
        video.Stop();
        endedInFrames.clear();
        Time::SetTimeScale(scale);
        video.Play();
        // The frame counter runs on between passes, so the end is measured from here: 2 / (0.02 *
        // 0.5) is 200 frames, 2 / (0.02 * 2) is 50.
        const int64_t start = Time::FrameCount();
        Frames(frame + 5);
        ASSERT_EQ(endedInFrames.size(), 1u) << "scale " << scale;
        EXPECT_EQ(endedInFrames[0] - start, frame) << "scale " << scale;
    }
    Time::SetTimeScale(1.f);
}

TEST_F(VideoTest, HidingBeforeTheEndStopsWithoutTheEvent) {
    // 60 frames are 1.2 s, so the 100 hidden frames below would carry a clip that kept running
    // past its end.
    Frames(60);
    screen.SetActive(false);
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_DOUBLE_EQ(video.Time(), 0.0);
    Frames(100);
    EXPECT_TRUE(endedInFrames.empty());

    video.playOnAwake = false;
    screen.SetActive(true);
    EXPECT_FALSE(video.IsPlaying()) << "no play on awake: waits for Play()";
    video.Play();
    Frames(100);
    EXPECT_EQ(endedInFrames.size(), 1u) << "a full clip from the start after showing again";
}

TEST_F(VideoTest, PauseKeepsTheTimeAndStopRewinds) {
    // 25 frames play 0.5 s, which leaves 1.5 s, or 75 frames, for after the pause.
    Frames(25);
    video.Pause();
    Frames(100);
    EXPECT_NEAR(video.Time(), 0.5, 1e-6);
    EXPECT_TRUE(endedInFrames.empty());
    video.Play();
    Frames(75);
    EXPECT_EQ(endedInFrames.size(), 1u);
    video.Play(); // at the end: starts over
    Frames(1);
    EXPECT_NEAR(video.Time(), 0.02, 1e-6);
}

TEST_F(VideoTest, LoopingRaisesEveryCycleAndKeepsPlaying) {
    video.isLooping = true;
    // 250 frames are 5 s: two full cycles and 50 frames, or 1.0 s, of the third.
    Frames(250);
    EXPECT_EQ(endedInFrames, (std::vector<int64_t>{100, 200}));
    EXPECT_TRUE(video.IsPlaying());
    EXPECT_NEAR(video.Time(), 1.0, 1e-4);
}

TEST_F(VideoTest, ListenerMayHideThePlayerAtTheEnd) {
    // Added under a key of its own beside the fixture's recorder, so the player is deactivated
    // from inside its own event while both listeners run.
    video.loopPointReached.Add(CallbackId::Key(&screen),
                               [&](VideoPlayer& v) { v.GetSceneObject().SetActive(false); });
    Frames(100);
    EXPECT_FALSE(screen.ActiveSelf());
    EXPECT_FALSE(video.IsPlaying());
    EXPECT_EQ(endedInFrames.size(), 1u);
}

} // namespace
