/*
 * Steps particle systems through a real scene and checks how they emit, stop, burst, move and
 * repeat. The fixture builds a parent effect and a child effect with equal settings, both silent
 * until a test plays them. A test sets its fields, calls Play and advances time with Frames, whose
 * fixed step makes the expected particle counts whole numbers. Whether a call reaches the child
 * depends on its first argument, so tests about a single effect pass false.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

// At the fixture's rate of 50 per second, one particle is due in each frame of 1/50 s.
constexpr float kFrame = 1.f / 50.f;

struct ParticleTest : ::testing::Test {
    Scene scene;
    // The order of these members matters: each is built from the ones above it, and the child
    // needs its parent to exist.
    SceneObject& root = scene.CreateObject("Confetti");
    ParticleSystem& ps = Make(root);
    SceneObject& child = scene.CreateObject("Sparks", &root);
    ParticleSystem& sparks = Make(child);

    static ParticleSystem& Make(SceneObject& o) {
        auto& p = o.AddComponent<ParticleSystem>();
        p.playOnAwake = false;
        // The object is active when the component is added, so the effect may have started before
        // playOnAwake was cleared; Stop puts it in a known state.
        p.Stop(false);
        p.rateOverTime = 50.f;
        p.startLifetime = 0.5f;
        return p;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            scene.Step(kFrame);
    }
};

TEST_F(ParticleTest, PlayEmitsAtTheRateWithChildren) {
    ps.Play();
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_TRUE(sparks.IsPlaying()) << "children play too";
    Frames(10); // 0.2 s at 50 per second
    EXPECT_EQ(ps.ParticleCount(), 10);
    Frames(40); // lifetime 0.5 s: a steady 25 live
    EXPECT_EQ(ps.ParticleCount(), 25);

    // With the child stopped, Play(false) on the parent must not start it again.
    sparks.Stop(false);
    ps.Play(false);
    EXPECT_FALSE(sparks.IsPlaying());
}

TEST_F(ParticleTest, StopClearsOrLetsParticlesLiveOut) {
    ps.Play();
    Frames(10);
    ps.Stop(true, StopEmitting);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_EQ(ps.ParticleCount(), 10) << "stop-emitting keeps the emitted ones";
    EXPECT_EQ(sparks.ParticleCount(), 10);
    // The oldest particles are now about 0.3 s old, short of their 0.5 s lifetime, so the count
    // can only change through new ones.
    Frames(5);
    EXPECT_EQ(ps.ParticleCount(), 10) << "no new ones";
    // Now 30 frames, or 0.6 s, have passed since the stop, longer than the youngest particle can
    // live.
    Frames(25);
    EXPECT_EQ(ps.ParticleCount(), 0) << "they die at their lifetime";

    ps.Play();
    Frames(10);
    ps.Stop(false, StopEmittingAndClear);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_EQ(sparks.ParticleCount(), 10) << "without children only this effect stops";
    EXPECT_TRUE(sparks.IsPlaying());
}

TEST_F(ParticleTest, OneShotBurstEndsOnItsOwn) {
    ps.loop = false;
    ps.duration = 0.2f;
    ps.rateOverTime = 0.f;
    ps.bursts = {{0.f, 30}, {0.1f, 5}};
    ps.Play(false);
    Frames(1);
    EXPECT_EQ(ps.ParticleCount(), 30) << "the burst at 0 fires in the first frame";
    // Eleven frames make 0.22 s: past the second burst at 0.1 s, giving 30 + 5, and past the
    // duration of 0.2 s, so emitting has ended.
    Frames(10);
    EXPECT_EQ(ps.ParticleCount(), 35);
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying()) << "playing while its particles live";
    // At 0.82 s the second burst, born near 0.1 s with 0.5 s to live, is gone too.
    Frames(30);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

TEST_F(ParticleTest, LoopingBurstRepeatsEachCycle) {
    ps.duration = 0.5f;
    ps.rateOverTime = 0.f;
    // Longer than the 1.2 s run, so no particle dies and the count is the sum of three cycles of
    // 4.
    ps.startLifetime = 10.f;
    ps.bursts = {{0.f, 4}};
    ps.Play(false);
    Frames(60); // cycles start at 0, 0.5, 1.0
    EXPECT_EQ(ps.ParticleCount(), 12);
}

TEST_F(ParticleTest, ParticlesFlyInTheConeAndFallWithGravity) {
    root.GetTransform().SetPosition({1, 2, 3});
    ps.shapeAngle = 30.f;
    ps.startSpeed = 2.f;
    ps.gravityModifier = 1.f;
    ps.startColors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    ps.Play(false);
    Frames(1);
    // Keeps the particles born in the first frame and adds none, so index 0 is still the same
    // particle ten frames later.
    ps.Stop(false, StopEmitting);
    ASSERT_FALSE(ps.Particles().empty());
    for (const Particle& p : ps.Particles()) {
        EXPECT_EQ(p.position, Vec3(1, 2, 3)) << "born at the emitter";
        const float cosine = p.velocity.y / glm::length(p.velocity);
        // The cone opens around the y axis: a velocity at most 30 degrees from it has a cosine of
        // at least about 0.866.
        EXPECT_GE(cosine, std::cos(30.f * 3.14159265f / 180.f) - 1e-5f);
        EXPECT_TRUE((p.color == Color{1, 0, 0, 1}) || (p.color == Color{0, 1, 0, 1}));
    }
    const float vy = ps.Particles()[0].velocity.y;
    Frames(10);
    EXPECT_NEAR(ps.Particles()[0].velocity.y, vy - 9.81f * 0.2f, 1e-3);
    // At 0.2 s of a 0.5 s life, alpha is 1 - 0.4 = 0.6.
    EXPECT_NEAR(ps.Particles()[0].Current(true).a, 1.f - 0.2f / 0.5f, 1e-4) << "fades over its lifetime";
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto positions = [&] {
        // Seeding must come before Play, which takes its one draw from the shared generator.
        // Stopping first lets the second run begin afresh.
        Random::Seed(7);
        ps.Stop(false);
        ps.Play(false);
        Frames(20);
        std::vector<Vec3> out;
        for (const Particle& p : ps.Particles())
            out.push_back(p.position);
        return out;
    };
    const auto a = positions();
    const auto b = positions();
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a.empty());
    const uint64_t before = Random::DrawCount();
    ps.Stop(false);
    ps.Play(false);
    Frames(20);
    EXPECT_EQ(Random::DrawCount() - before, 1u) << "one draw seeds the effect's own generator";
}

TEST_F(ParticleTest, PlayOnAwakeAndHiding) {
    auto& o = scene.CreateObject("Smoke");
    // Hidden before the component is added, so waking, and with it playOnAwake, waits for
    // SetActive(true).
    o.SetActive(false);
    auto& smoke = o.AddComponent<ParticleSystem>();
    EXPECT_FALSE(smoke.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(smoke.IsPlaying());
    Frames(10);
    EXPECT_GT(smoke.ParticleCount(), 0);
    o.SetActive(false);
    EXPECT_FALSE(smoke.IsPlaying());
    EXPECT_EQ(smoke.ParticleCount(), 0);
}

} // namespace
