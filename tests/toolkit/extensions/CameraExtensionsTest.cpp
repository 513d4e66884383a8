/*
 * Checks the projection of a screen point onto a plane in two forms, one taking a signed distance
 * in front of the camera and one taking a normal and a point on the plane. The fixture sizes the
 * screen to 540 by 960 before each test body, so center (270, 480) looks straight along the
 * camera's axis and the expected points are round numbers.
 */
#include "toolkit/extensions/CameraExtensions.h"

#include <gtest/gtest.h>

#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

using Engine::Vec3;
using Toolkit::CameraExtensions;

namespace {

::testing::AssertionResult Near(const Vec3& a, const Vec3& b) {
    // The tolerance applies to the distance between the points, not to each axis. A NaN makes the
    // comparison false and so counts as a mismatch.
    if (glm::length(a - b) < 1e-3f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

class CameraExtensionsTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Screen::SetSize(540, 960); }
    Engine::Scene scene;
    // Must stay below scene, because members are initialised in declaration order and this one is
    // created through it.
    Engine::Camera& camera = scene.CreateObject("Camera").AddComponent<Engine::Camera>();
    const Vec3 center{270.f, 480.f, 0.f};
};

TEST_F(CameraExtensionsTest, DepthPlaneInFrontAndBehindUsesTheSignedDistance) {
    EXPECT_TRUE(Near(CameraExtensions::GetWorldPositionOnPlane(camera, center, 10.f), Vec3(0, 0, 10)));
    EXPECT_TRUE(Near(CameraExtensions::GetWorldPositionOnPlane(camera, center, -5.f), Vec3(0, 0, -5)));
    // Off-centre points fan out with the distance.
    const Vec3 right = CameraExtensions::GetWorldPositionOnPlane(camera, Vec3(540, 480, 0), 10.f);
    EXPECT_NEAR(right.z, 10.f, 1e-3f);
    EXPECT_GT(right.x, 0.f);
    const Vec3 behind = CameraExtensions::GetWorldPositionOnPlane(camera, Vec3(540, 480, 0), -10.f);
    EXPECT_NEAR(behind.z, -10.f, 1e-3f);
    EXPECT_LT(behind.x, 0.f) << "the line continues backwards through the camera";
}

TEST_F(CameraExtensionsTest, GeneralPlaneLooksDownOntoTheGround) {
    camera.GetTransform().SetPosition(Vec3(2, 10, 3));
    camera.GetTransform().SetEulerAngles(Vec3(90, 0, 0));
    // From (2, 10, 3), pitched 90 degrees, the ray drops straight down and meets y = 0 at (2, 0,
    // 3).
    EXPECT_TRUE(Near(CameraExtensions::GetWorldPositionOnPlane(camera, center, Vec3(0, 1, 0), Vec3(0)),
                     Vec3(2, 0, 3)));
    // The point (7, 1, 7) with a vertical normal describes the plane y = 1, so its x and z have no
    // effect.
    EXPECT_TRUE(Near(CameraExtensions::GetWorldPositionOnPlane(camera, center, Vec3(0, -4, 0), Vec3(7, 1, 7)),
                     Vec3(2, 1, 3)))
        << "the normal's length and sign do not matter";
}

TEST_F(CameraExtensionsTest, RayParallelToThePlaneGivesTheRayOrigin) {
    const Engine::Ray ray = camera.ScreenPointToRay(center);
    // The unturned camera looks along z, at right angles to this normal, so the ray never meets
    // the plane.
    EXPECT_TRUE(Near(CameraExtensions::GetWorldPositionOnPlane(camera, center, Vec3(1, 0, 0), Vec3(5, 0, 0)),
                     ray.origin));
    EXPECT_TRUE(
        Near(CameraExtensions::GetWorldPositionOnPlane(camera, center, Vec3(0), Vec3(5, 0, 0)), ray.origin))
        << "a zero normal counts as parallel";
}

} // namespace
