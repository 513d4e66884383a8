/*
 * Projects known world points to a 540 by 960 screen and brings them back to the world by a ray, a
 * plane hit and a depth. The results build on each other: the projected points serve as input to
 * the way back and as reference for the batch call. The main camera is looked up by tag, before
 * and after the tag is removed.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

using namespace Engine;

TEST(CameraTest, WorldToScreenAndBackThroughTheRay) {
    Scene scene;
    Screen::SetSize(540, 960);
    auto& o = scene.CreateObject("cam");
    o.SetTag("MainCamera");
    auto& cam = o.AddComponent<Camera>();
    o.GetTransform().SetPosition({0, 10, -8});
    o.GetTransform().LookAt({0, 0, 0});
    EXPECT_EQ(Camera::Main(), &cam);

    const Vec3 centre = cam.WorldToScreenPoint({0, 0, 0});
    // The camera looks straight at the origin, so it lands on half the width and half the height.
    EXPECT_NEAR(centre.x, 270, 1e-2);
    EXPECT_NEAR(centre.y, 480, 1e-2);
    EXPECT_NEAR(centre.z, std::sqrt(164.f), 1e-3);
    const Vec3 right = cam.WorldToScreenPoint({1, 0, 0});
    EXPECT_GT(right.x, centre.x) << "world +x is to the right on screen";
    const Vec3 far = cam.WorldToScreenPoint({0, 0, 5});
    EXPECT_GT(far.y, centre.y) << "farther ahead is higher on screen";

    const Ray ray = cam.ScreenPointToRay(right);
    Vec3 hit;
    ASSERT_TRUE(ScreenPointToWorldPointInPlane(&cam, Vec2(right), {0, 0, 0}, {0, 1, 0}, hit));
    EXPECT_NEAR(hit.x, 1, 1e-3);
    EXPECT_NEAR(hit.z, 0, 1e-3);
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5);
    // Fails only if a hit is reported with z below the camera's -8; hit is not read when the call
    // returns false.
    EXPECT_FALSE(ScreenPointToWorldPointInPlane(&cam, Vec2(right), {0, 20, 0}, {0, 0, 1}, hit) &&
                 hit.z < o.GetTransform().Position().z)
        << "never a point behind the camera";

    // Several points at once land where each lands alone, to the bit; the shorter span bounds the work.
    const Vec3 world[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 5}};
    // The -1 filler shows which slots were written: with three points and room for two, the last
    // must keep it.
    Vec3 screen[3] = {Vec3(-1.f), Vec3(-1.f), Vec3(-1.f)};
    cam.WorldToScreenPoints(world, std::span<Vec3>(screen, 2));
    EXPECT_EQ(screen[0], centre);
    EXPECT_EQ(screen[1], right);
    EXPECT_EQ(screen[2], Vec3(-1.f));

    // centre carries its depth in z, which is what picks one point along the ray.
    const Vec3 back = cam.ScreenToWorldPoint(centre);
    EXPECT_NEAR(back.y, 0, 1e-3);
    o.SetTag("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
}
