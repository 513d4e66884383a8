/*
 * Checks the camera matrices and the UI canvas scaling by arithmetic alone, without a window. The
 * camera tests send world points through view and projection and look at where they land; the
 * canvas tests compare scale, size and mapping for chosen window sizes.
 */
#include "app/render/RenderList.h"

#include <gtest/gtest.h>

namespace {

// Returns normalised device coordinates. The division by w hides whether a point was behind the
// camera, so w is handed out for callers that must check its sign.
glm::vec2 Project(const App::RenderCamera& cam, glm::vec3 p, float aspect, float* w = nullptr) {
    glm::vec4 c = cam.ProjectionMatrix(aspect) * cam.ViewMatrix() * glm::vec4(p, 1.f);
    if (w) *w = c.w;
    return glm::vec2(c) / c.w;
}

TEST(RenderCamera, LooksAlongPlusZWithXToTheRight) {
    App::RenderCamera cam;
    cam.LookAt({0.f, 0.f, -10.f}, {0.f, 0.f, 0.f});
    float w = 0.f;
    glm::vec2 centre = Project(cam, {0.f, 0.f, 0.f}, 1.f, &w);
    EXPECT_NEAR(centre.x, 0.f, 1e-5f);
    EXPECT_NEAR(centre.y, 0.f, 1e-5f);
    EXPECT_GT(w, 0.f); // in front
    // Left-handed: +x shows on the right and +y at the top when looking along +z.
    EXPECT_GT(Project(cam, {1.f, 0.f, 0.f}, 1.f).x, 0.f);
    EXPECT_GT(Project(cam, {0.f, 1.f, 0.f}, 1.f).y, 0.f);
    // Nearer points get smaller depth.
    glm::vec4 nearClip = cam.ProjectionMatrix(1.f) * cam.ViewMatrix() * glm::vec4(0, 0, -5, 1);
    glm::vec4 farClip = cam.ProjectionMatrix(1.f) * cam.ViewMatrix() * glm::vec4(0, 0, 5, 1);
    EXPECT_LT(nearClip.z / nearClip.w, farClip.z / farClip.w);
}

TEST(RenderCamera, LookAtFromAboveKeepsTheTargetCentredAndXRight) {
    App::RenderCamera cam;
    // The eye is 16 above and 16 behind the target, a view 45 degrees down.
    cam.LookAt({0.f, 16.f, -14.f}, {0.f, 0.f, 2.f});
    glm::vec2 centre = Project(cam, {0.f, 0.f, 2.f}, 0.5625f);
    EXPECT_NEAR(centre.x, 0.f, 1e-4f);
    EXPECT_NEAR(centre.y, 0.f, 1e-4f);
    EXPECT_GT(Project(cam, {3.f, 0.f, 2.f}, 0.5625f).x, 0.f);
    EXPECT_GT(Project(cam, {0.f, 0.f, 6.f}, 0.5625f).y, 0.f); // further away shows higher up
}

TEST(RenderCamera, ExplicitMatricesWin) {
    App::RenderCamera cam;
    // Matrices no LookAt would produce, so they match only if handed back untouched, whatever the
    // aspect.
    cam.useMatrices = true;
    cam.view = glm::mat4(2.f);
    cam.projection = glm::mat4(3.f);
    EXPECT_EQ(cam.ViewMatrix(), glm::mat4(2.f));
    EXPECT_EQ(cam.ProjectionMatrix(1.f), glm::mat4(3.f));
}

TEST(CanvasTransform, ScalesFromTheReferenceResolution) {
    // Without a reference size set, canvas units are window pixels.
    App::UiCanvas canvas;
    auto plain = App::ComputeCanvasTransform(canvas, {540, 960});
    EXPECT_FLOAT_EQ(plain.scale, 1.f);
    EXPECT_EQ(plain.canvasSize, glm::vec2(540.f, 960.f));

    canvas.referenceSize = {1080.f, 1920.f};
    canvas.matchWidthOrHeight = 0.f;
    // 540 / 1080 gives 0.5, so the canvas keeps its reference size and (100, 200) lands on pixel
    // (50, 100).
    auto half = App::ComputeCanvasTransform(canvas, {540, 960});
    EXPECT_FLOAT_EQ(half.scale, 0.5f);
    EXPECT_EQ(half.canvasSize, glm::vec2(1080.f, 1920.f));
    EXPECT_EQ(half.Apply({100.f, 200.f}), glm::vec2(50.f, 100.f));

    // A wider window: width says 1, height says 0.5; halfway in log space is 1/sqrt(2).
    canvas.matchWidthOrHeight = 0.5f;
    auto blended = App::ComputeCanvasTransform(canvas, {1080, 960});
    EXPECT_NEAR(blended.scale, 0.70710678f, 1e-5f);
    EXPECT_NEAR(blended.canvasSize.x, 1080.f / 0.70710678f, 1e-2f);
}

} // namespace
