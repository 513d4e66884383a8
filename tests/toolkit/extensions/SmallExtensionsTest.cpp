// Colour texts, coloured log lines, vector helpers and AddIfNotExists.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "toolkit/extensions/ColorExtensions.h"
#include "toolkit/extensions/ComponentExtensions.h"
#include "toolkit/extensions/DebugExtensions.h"
#include "toolkit/extensions/Vector3Extensions.h"

using Engine::Color;
using Engine::LogLevel;
using Engine::Random;
using Engine::Vec3;
using namespace Toolkit;

namespace {

// An empty component type, so that the lookups for it can't match anything else on the object.
struct Marker : Engine::Component {};

void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-5f);
    EXPECT_NEAR(a.y, b.y, 1e-5f);
    EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(ColorExtensionsTest, ParsesHtmlColoursAndLeavesTheColourOnFailure) {
    // The same variable goes through all the calls, so each success must overwrite the last colour
    // and each failure must keep it.
    Color c = Color::White();
    EXPECT_TRUE(ColorExtensions::TryGetColor(nullptr, "#FF0000", c));
    EXPECT_EQ(c, (Color{1, 0, 0, 1}));
    // The fourth pair of digits is alpha: hex 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_TRUE(ColorExtensions::TryGetColor(nullptr, "#00FF0080", c));
    EXPECT_NEAR(c.a, 128.f / 255.f, 1e-4f);
    // A named colour carries no alpha, so alpha returns to 1 from the half value before.
    EXPECT_TRUE(ColorExtensions::TryGetColor(nullptr, "blue", c));
    EXPECT_EQ(c, (Color{0, 0, 1, 1}));
    EXPECT_FALSE(ColorExtensions::TryGetColor(nullptr, "#GG0000", c));
    EXPECT_FALSE(ColorExtensions::TryGetColor(nullptr, "", c));
    // Still the blue from the last success, after two failed parses.
    EXPECT_EQ(c, (Color{0, 0, 1, 1}));
}

TEST(DebugExtensionsTest, WritesOneColouredInformationLineWhateverTheReceiver) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("x");
    Engine::Log::Capture log;
    // Green 0.5 times 255 is 127.5, which rounds up to 128 and is written as 80.
    DebugExtensions::Log(o, "hello", Color{1.f, 0.5f, 0.f, 0.2f});
    // The receiver may be any type, here a plain int and then a temporary, and it leaves no trace
    // in the text.
    DebugExtensions::Log(42, "two words", Color::Black());
    DebugExtensions::Log(Engine::Log{}, "", Color::White());
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#FF8000>hello</color>")) << "alpha dropped";
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#000000>two words</color>"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "<color=#FFFFFF></color>"));
}

TEST(Vector3ExtensionsTest, LocalToWorldAndBackRotateOnly) {
    Engine::Scene scene;
    Engine::SceneObject& parent = scene.CreateObject("p");
    // The parent's scale and offset are there to show up if a conversion applied them. Only the 90
    // degree turn may count, and it carries +z onto +x.
    parent.GetTransform().SetLocalScale(Vec3(3));
    parent.GetTransform().SetPosition(Vec3(10, 0, 0));
    Engine::SceneObject& o = scene.CreateObject("o", &parent);
    o.GetTransform().SetEulerAngles(Vec3(0, 90, 0));
    ExpectNear(Vector3Extensions::LocalToWorld(Vec3(0, 0, 1), o.GetTransform()), Vec3(1, 0, 0));
    ExpectNear(Vector3Extensions::WorldToLocal(Vec3(1, 0, 0), o.GetTransform()), Vec3(0, 0, 1));
    const Vec3 v(0.3f, -2.f, 5.f);
    // Going out and back must return the same vector, since the two calls apply opposite
    // rotations.
    ExpectNear(Vector3Extensions::WorldToLocal(Vector3Extensions::LocalToWorld(v, o.GetTransform()),
                                               o.GetTransform()),
               v);
}

TEST(Vector3ExtensionsTest, JitterDrawsXThenYThenZ) {
    Random::Seed(21);
    // The three ranges differ, so drawing the axes in another order would give other values.
    const float ux = Random::Range(-0.1f, 0.1f);
    const float uy = Random::Range(-0.5f, 0.5f);
    const float uz = Random::Range(-0.9f, 0.9f);
    Random::Seed(21);
    const Vec3 got = Vector3Extensions::JitterVector(Vec3(2, 4, 8), 0.1f, 0.5f, 0.9f);
    // Each draw is a fraction of its own component: a y draw of 0.25 would turn 4 into 5.
    ExpectNear(got, Vec3(2 * (1 + ux), 4 * (1 + uy), 8 * (1 + uz)));
    EXPECT_EQ(Random::DrawCount(), 3u);
}

TEST(Vector3ExtensionsTest, JitterIsProportionalAndZeroJitterStillDraws) {
    Random::Seed(4);
    // With the default jitter of zero the vector comes back exactly, yet three draws are still
    // used up. Later random results therefore don't depend on the jitter amounts.
    EXPECT_EQ(Vector3Extensions::JitterVector(Vec3(1, 2, 3)), Vec3(1, 2, 3));
    EXPECT_EQ(Random::DrawCount(), 3u);
    // Zero components stay zero because jitter multiplies. With a jitter of 1, y is 5 times a
    // factor between 0 and 2, so it lies in 0 .. 10.
    const Vec3 j = Vector3Extensions::JitterVector(Vec3(0, 5, 0), 1, 1, 1);
    EXPECT_EQ(j.x, 0.f);
    EXPECT_EQ(j.z, 0.f);
    EXPECT_GE(j.y, 0.f);
    EXPECT_LE(j.y, 10.f);
}

TEST(Vector3ExtensionsTest, NaNsBecomeZeroInfinitiesStay) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Vec3 v = Vector3Extensions::GetNaNSafeVector3(Vec3(nan, inf, -inf));
    // NaN never equals itself, so one left in the result would fail this comparison.
    EXPECT_EQ(v, Vec3(0, inf, -inf));
    EXPECT_EQ(Vector3Extensions::GetNaNSafeVector3(Vec3(1, nan, 3)), Vec3(1, 0, 3));
}

TEST(ComponentExtensionsTest, AddsOnlyWhenThereIsNoLiveComponent) {
    Engine::Scene scene;
    Engine::SceneObject& o = scene.CreateObject("o");
    Marker& added = ComponentExtensions::AddIfNotExists<Marker>(o);
    // Comparing addresses shows that the existing component is returned, not an equal new one.
    EXPECT_EQ(&ComponentExtensions::AddIfNotExists<Marker>(o), &added);
    EXPECT_EQ(&ComponentExtensions::AddIfNotExists<Marker>(added), &added) << "component receiver";
    EXPECT_EQ(o.GetComponents<Marker>().size(), 1u);

    // No step follows, so the old component is still waiting to be removed when the next call
    // looks for one. A new one must be added all the same.
    scene.Destroy(added);
    Marker& fresh = ComponentExtensions::AddIfNotExists<Marker>(o);
    EXPECT_NE(&fresh, &added) << "a component on its way out does not count";
}

} // namespace
