/*
 * Checks directions, facing and points on a circle against values worked out by hand. Directions
 * run from the second argument to the first, and the flat variants ignore height.
 */
#include "toolkit/ranges/MathUtils.h"

#include <cmath>

#include <gtest/gtest.h>

using Engine::Vec3;
using Toolkit::MathUtils;

namespace {

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(MathUtilsTest, GetDirectionIsUnitOrZero) {
    // The length of (3, 4, 0) is 5, which gives 0.6 and 0.8. Flattening drops the 4 first, so x
    // alone becomes 1.
    ExpectNear(MathUtils::GetDirection(Vec3(3, 4, 0), Vec3(0), false), Vec3(0.6f, 0.8f, 0));
    ExpectNear(MathUtils::GetDirection(Vec3(3, 4, 0), Vec3(0), true), Vec3(1, 0, 0));
    // Equal points have no direction; the result is zero instead of the NaN that dividing by a
    // zero length would give.
    EXPECT_EQ(MathUtils::GetDirection(Vec3(1, 2, 3), Vec3(1, 2, 3), false), Vec3(0));
    EXPECT_EQ(MathUtils::GetDirection(Vec3(1, 9, 3), Vec3(1, 2, 3), true), Vec3(0))
        << "straight above, flattened";
}

TEST(MathUtilsTest, LookAtFacesTheTargetOnTheGround) {
    const Engine::Quat q = MathUtils::LookAt(Vec3(5, 3, 0), Vec3(0), true);
    ExpectNear(q * Engine::Math::Forward(), Vec3(1, 0, 0));
    ExpectNear(q * Engine::Math::Up(), Vec3(0, 1, 0));
}

TEST(MathUtilsTest, FourCircularPositionsStartAtMinus45DegreesAndTurnNegative) {
    const Vec3 p(10, 2, -3);
    const auto points = MathUtils::GetCircularPositions(p, 4, 1.f, 1);
    ASSERT_EQ(points.size(), 4u);
    // With radius 1 the points lie 2 from the center, and at 45 degrees each coordinate is 2 /
    // sqrt(2) = sqrt(2).
    const float s = std::sqrt(2.f);
    ExpectNear(points[0], p + Vec3(s, 0, -s));
    ExpectNear(points[1], p + Vec3(-s, 0, -s));
    ExpectNear(points[2], p + Vec3(-s, 0, s));
    ExpectNear(points[3], p + Vec3(s, 0, s));
}

TEST(MathUtilsTest, StepMultipliesCountAndRadius) {
    const auto points = MathUtils::GetCircularPositions(Vec3(0), 3, 0.5f, 2);
    // Three positions times a step of 2.
    ASSERT_EQ(points.size(), 6u);
    for (const Vec3& q : points) {
        EXPECT_NEAR(std::sqrt(q.x * q.x + q.z * q.z), 2.f, 1e-5f); // 4 * radius
        EXPECT_EQ(q.y, 0.f);
    }
    // The product of count and step is the number of points, so zero or less gives an empty list.
    EXPECT_TRUE(MathUtils::GetCircularPositions(Vec3(0), 3, 1.f, 0).empty());
    EXPECT_TRUE(MathUtils::GetCircularPositions(Vec3(0), -2, 1.f, 1).empty());
}

} // namespace
