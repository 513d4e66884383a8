/*
 * Pins down the numeric rules the engine's maths, random numbers and callback lists must keep:
 * tolerances of the comparisons, rotation conventions, colour parsing, repeatable draws and the
 * order of callbacks. The tests are independent of each other and need no scene. Random keeps its
 * state between calls, so the tests that compare draws seed it first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/CallbackList.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace Engine;

// Each rule is probed on both sides of its threshold. Approximately also has to accept 0 against
// 1e-40, where a tolerance purely relative to the values would shrink to almost nothing. Normalize
// gives exactly zero for a length of 1e-5 but a unit vector for 2e-5.
TEST(MathTest, EqualityRules) {
    EXPECT_TRUE(Math::Approximately(1.f, 1.f + 1e-7f));
    EXPECT_FALSE(Math::Approximately(1.f, 1.001f));
    EXPECT_TRUE(Math::Approximately(0.f, 1e-40f));
    EXPECT_TRUE(Math::Equal(Vec3(1, 2, 3), Vec3(1, 2, 3 + 5e-6f))) << "squared distance 2.5e-11";
    EXPECT_FALSE(Math::Equal(Vec3(0, 0, 0), Vec3(0, 0, 1e-4f))) << "squared distance 1e-8";
    EXPECT_EQ(Math::Normalize(Vec3(1e-5f, 0, 0)), Vec3(0.f));
    EXPECT_NEAR(glm::length(Math::Normalize(Vec3(2e-5f, 0, 0))), 1.f, 1e-5);
}

TEST(MathTest, EulerAnglesRoundTripInDegrees) {
    const Vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 270, 0}, {10, 20, 30}, {350, 45, 5}, {80, 120, 200}};
    for (const Vec3& e : cases) {
        const Vec3 back = Math::ToEuler(Math::Euler(e));
        // Compares the rotations and not the angles, because different triples can describe the
        // same rotation and ToEuler may return another one than it was given.
        EXPECT_LT(Math::Angle(Math::Euler(back), Math::Euler(e)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    // A negative yaw comes back as its positive equivalent: -90 + 360 = 270.
    EXPECT_NEAR(Math::ToEuler(Math::Euler({0, -90, 0})).y, 270.f, 1e-3);
    // Yaw turns forward towards right; pitch down tilts forward towards -y.
    const Vec3 f = Math::Euler({0, 90, 0}) * Math::Forward();
    EXPECT_NEAR(f.x, 1.f, 1e-5);
    EXPECT_LT((Math::Euler({45, 0, 0}) * Math::Forward()).y, 0.f);
}

// Turns about x alone take a shorter way; they must give the general composition bit for bit (replays
// compare whole runs), zero signs and not-a-number included.
TEST(MathTest, EulerAboutXAloneEqualsTheGeneralCompositionBitForBit) {
    // The reference composition: roll about forward is applied first, then pitch about right, then
    // yaw about up, as quaternion products act from right to left.
    auto general = [](float x, float y, float z) {
        const Vec3 r = glm::radians(Vec3(x, y, z));
        return glm::angleAxis(r.y, Math::Up()) * glm::angleAxis(r.x, Math::Right()) *
               glm::angleAxis(r.z, Math::Forward());
    };
    // Holds both zeros, a tiny angle, quarter and half turns, a huge angle and values that are not
    // finite. Each is combined with zero yaw and roll of either sign, and with a yaw of 5 that is
    // not a turn about x alone.
    const float angles[] = {0.f, -0.f, 1e-30f, 28.f, -75.f, 90.f, 180.f, -180.f, 359.9f, 1e7f, NAN, INFINITY};
    for (float x : angles)
        for (const Vec3& e : {Vec3(x, 0.f, 0.f), Vec3(x, -0.f, 0.f), Vec3(x, 0.f, -0.f), Vec3(x, 5.f, 0.f)}) {
            const Quat got = Math::Euler(e), want = general(e.x, e.y, e.z);
#ifdef __EMSCRIPTEN__
            // WebAssembly leaves the sign and payload of a computed not-a-number to the machine, so there
            // the two only have to agree on which parts are not numbers.
            if (!std::isfinite(x)) {
                EXPECT_TRUE(glm::all(glm::equal(glm::isnan(got), glm::isnan(want)))) << e.x << " " << e.y;
                continue;
            }
#endif
            // Compares bytes, because == would take 0 and -0 as equal and a not-a-number as
            // different from itself.
            EXPECT_EQ(0, std::memcmp(&got, &want, sizeof(Quat))) << e.x << " " << e.y << " " << e.z;
        }
}

TEST(MathTest, LookRotationAndSlerp) {
    const Quat q = Math::LookRotation({1, 0, 1});
    const Vec3 f = q * Math::Forward();
    // The direction {1, 0, 1} has length sqrt(2), so its unit x is 1 / sqrt(2) = sqrt(0.5).
    EXPECT_NEAR(f.x, std::sqrt(0.5f), 1e-5);
    EXPECT_NEAR((q * Math::Up()).y, 1.f, 1e-5);
    // A zero vector has no direction; the result is the identity and not a quaternion of
    // not-a-numbers.
    EXPECT_EQ(Math::LookRotation(Vec3(0.f)), Math::Identity());
    const Vec3 mid = Math::Slerp({0, 0, 1}, {1, 0, 0}, 0.5f);
    EXPECT_NEAR(glm::length(mid), 1.f, 1e-5);
    EXPECT_NEAR(mid.x, mid.z, 1e-5);
    // Equal inputs of length 2 come back with length 2, so Slerp does not normalize its result.
    EXPECT_EQ(Math::Slerp({0, 0, 2}, {0, 0, 2}, 0.3f), Vec3(0, 0, 2));
    EXPECT_NEAR(glm::length(Math::Slerp({0, 0, 1}, {0, 0, -1}, 0.5f)), 1.f, 1e-5) << "opposite directions";
}

TEST(MathTest, SlerpOfOppositeGroundDirectionsTurnsInTheGroundPlane) {
    // Opposite vectors leave the turning axis open, and the test demands the up axis. The second
    // pair has lengths 1 and 2, so the result is normalized before its angle is measured.
    const Vec3 pairs[][2] = {{{0, 0, 1}, {0, 0, -1}}, {{1, 0, 0}, {-2, 0, 0}}, {{0.6f, 0, -0.8f}, {-0.6f, 0, 0.8f}}};
    for (const auto& [from, to] : pairs)
        for (float t : {0.1f, 0.5f, 0.9f}) {
            const Vec3 v = Math::Slerp(from, to, t);
            EXPECT_NEAR(v.y, 0.f, 1e-5f) << "turns about the up axis";
            // Rounding can push the dot product slightly past 1, for which acos gives
            // not-a-number; the clamp prevents that.
            const float angle = std::acos(std::clamp(glm::dot(glm::normalize(v), glm::normalize(from)), -1.f, 1.f));
            // The whole turn is pi, so t = 0.1 must have covered about 0.314 radians.
            EXPECT_NEAR(angle, t * 3.14159265f, 1e-3f);
        }
    // Straight up and down have no ground plane; any perpendicular turn will do.
    const Vec3 v = Math::Slerp({0, 1, 0}, {0, -1, 0}, 0.5f);
    EXPECT_NEAR(v.y, 0.f, 1e-5f);
    EXPECT_NEAR(glm::length(v), 1.f, 1e-5f);
}

TEST(MathTest, HtmlColours) {
    struct Case {
        const char* text;
        bool ok;
        Color color;
    };
    // Covers six, eight and three digits and a colour name. In "#00ff0080" the last pair is alpha:
    // 0x80 = 128, giving 128 / 255. Refused are five digits, digits that are not hexadecimal,
    // empty text and an unknown name.
    const Case cases[] = {
        {"#FF0000", true, {1, 0, 0, 1}}, {"#00ff0080", true, {0, 1, 0, 128 / 255.f}}, {"#fff", true, {1, 1, 1, 1}},
        {"red", true, {1, 0, 0, 1}},     {"#12345", false, {}},                       {"#GG0000", false, {}},
        {"", false, {}},                 {"mauve", false, {}},
    };
    for (const auto& c : cases) {
        auto parsed = Math::ParseHtmlColor(c.text);
        ASSERT_EQ(parsed.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_NEAR(parsed->r, c.color.r, 1e-6) << c.text;
            EXPECT_NEAR(parsed->a, c.color.a, 1e-6) << c.text;
        }
    }
    // 0.5 * 255 = 127.5 is rounded up to 128, written 80; the alpha of 0.2 is left out.
    EXPECT_EQ(Math::ToHtmlRGB({1, 0.5f, 0, 0.2f}), "FF8000");
}

TEST(RandomTest, RangesAndReproducibility) {
    Random::Seed(7);
    int seen[3] = {};
    for (int i = 0; i < 300; ++i) {
        // The upper bound of the integer range is exclusive: only 0, 1 and 2 may come.
        const int r = Random::Range(0, 3);
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 3);
        ++seen[r];
    }
    // The product is above zero only if all three values were drawn at least once.
    EXPECT_GT(seen[0] * seen[1] * seen[2], 0);
    EXPECT_EQ(Random::Range(5, 5), 5) << "equal bounds give the lower bound";
    for (int i = 0; i < 100; ++i) {
        const float f = Random::Range(-1.f, 1.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 1.f);
        ASSERT_LE(glm::length(Random::InsideUnitSphere()), 1.f);
    }
    Random::Seed(99);
    const int a = Random::Range(0, 1000000);
    Random::Seed(99);
    EXPECT_EQ(Random::Range(0, 1000000), a);
    // Seeding also sets the draw count back, so only the one draw since the last Seed is counted.
    EXPECT_EQ(Random::DrawCount(), 1u);
}

TEST(CallbackListTest, RaisesOverTheListAsItStoodAndPropagatesFailures) {
    CallbackList<int> list;
    std::vector<int> got;
    // The address of a local variable serves as the callback's identity, by which it can be
    // removed later.
    const CallbackId late = CallbackId::Key(&got);
    list.Add(CallbackId::Key(&list), [&](int v) {
        got.push_back(v);
        list.Add(late, [&](int w) { got.push_back(-w); }); // added while raising: not called this time
    });
    list.Invoke(1);
    EXPECT_EQ(got, (std::vector<int>{1}));
    // With the first callback gone, only the one added during Invoke(1) is left, so Invoke(2) must
    // give -2 alone.
    list.Remove(CallbackId::Key(&list));
    got.clear();
    list.Invoke(2);
    EXPECT_EQ(got, (std::vector<int>{-2}));

    // A callback that throws ends the round: the exception reaches the caller of Invoke and the
    // callback after it is not run.
    CallbackList<> failing;
    int after = 0;
    failing.Add(CallbackId::Key(&after), [] { throw std::runtime_error("stop"); });
    failing.Add(CallbackId::Key(&failing), [&] { ++after; });
    EXPECT_THROW(failing.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
}
