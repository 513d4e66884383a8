/*
 * Checks how a directional shadow map is fitted to what a camera sees, and which meshes count as
 * casters or as standing on the floor. The fit tests unproject screen points onto horizontal
 * planes, push the world points through the fitted light matrix and look at where they land in
 * clip space. The caster and footprint tests build model matrices by hand and compare against a
 * table or worked rectangles. No state is shared beyond the constants.
 */
#include "app/render/ShadowMap.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace App;

constexpr float Aspect = 540.f / 960.f;
constexpr int MapSize = 1024;
constexpr float CasterHeight = 4.f, Distance = 60.f, Reach = 30.f;
const glm::vec3 Sun = glm::normalize(glm::vec3(0.47f, -0.82f, 0.33f));

// The eye sits 19 up and 13 back from `at`, so it looks down by about 56 degrees. Moving `at`
// shifts eye and target together: a pure pan with the same view direction, which the texel test
// depends on.
RenderCamera GameCamera(glm::vec3 at = glm::vec3(0.f)) {
    RenderCamera c;
    c.fieldOfView = 55.f;
    c.LookAt(at + glm::vec3(0.f, 19.f, -13.f), at);
    return c;
}

// Where the ray through a screen point (in NDC) meets the plane y = height.
glm::vec3 OnPlane(const RenderCamera& c, glm::vec2 ndc, float height) {
    // Undoing projection and view turns the NDC points at depth -1 and 1 into world points on the
    // near and far planes. The result is homogeneous, hence the division by w before the two are
    // used as a ray.
    const glm::mat4 inv = glm::inverse(c.ProjectionMatrix(Aspect) * c.ViewMatrix());
    glm::vec4 a = inv * glm::vec4(ndc, -1.f, 1.f), b = inv * glm::vec4(ndc, 1.f, 1.f);
    const glm::vec3 n = glm::vec3(a) / a.w, f = glm::vec3(b) / b.w;
    // Walks from near to far by the fraction at which y reaches `height`. The ray must not be
    // level, or the divisor is zero; the cameras used here look down steeply enough.
    return n + (f - n) * ((height - n.y) / (f.y - n.y));
}

glm::vec3 LightClip(const ShadowFit& fit, glm::vec3 p) {
    glm::vec4 c = fit.viewProj * glm::vec4(p, 1.f);
    return glm::vec3(c) / c.w;
}

TEST(ShadowFit, CoversEverySeenPointOfTheFloorAndWhatCastsOntoIt) {
    const RenderCamera camera = GameCamera();
    const ShadowFit fit = FitShadow(camera, Aspect, Sun, MapSize, CasterHeight, Distance, Reach);
    ASSERT_TRUE(fit.valid);
    // A step of 0.25 is exact in binary, so both loops reach 1 and the screen's edges and corners
    // are among the 81 points tested.
    for (float y = -1.f; y <= 1.f; y += 0.25f)
        for (float x = -1.f; x <= 1.f; x += 0.25f) {
            const glm::vec3 ground = OnPlane(camera, {x, y}, 0.f);
            const glm::vec3 raised = OnPlane(camera, {x, y}, CasterHeight);
            // The top of a caster as tall as the layer whose shadow falls on this floor point.
            const glm::vec3 caster = ground - Sun * (CasterHeight / -Sun.y);
            // Sun.y is negative, so stepping back against the light by 4 / -Sun.y climbs exactly
            // 4. Sideways that is 0.47 / 0.82 * 4, about 2.3 in x, so a caster can lie outside the
            // view and still needs room in the map.
            for (glm::vec3 p : {ground, raised, caster}) {
                const glm::vec3 c = LightClip(fit, p);
                EXPECT_LE(glm::abs(c.x), 1.f) << x << "," << y;
                EXPECT_LE(glm::abs(c.y), 1.f) << x << "," << y;
                EXPECT_LE(glm::abs(c.z), 1.f) << x << "," << y;
            }
        }
}

TEST(ShadowFit, UsesTheMapOnTheSeenPartOnly) {
    // The seen floor fills most of the window: a fit around far more would blur every shadow.
    const RenderCamera camera = GameCamera();
    const ShadowFit fit = FitShadow(camera, Aspect, Sun, MapSize, CasterHeight, Distance, Reach);
    // The map is linear, so the extremes of the seen layer lie at its corners: four screen corners
    // on the floor and four at caster height. Clip space is 2 wide, so a span above 1.9 means over
    // 95% of the map is used on each axis.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (glm::vec2 ndc : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
        for (float h : {0.f, CasterHeight}) {
            const glm::vec3 c = LightClip(fit, OnPlane(camera, ndc, h));
            lo = glm::min(lo, glm::vec2(c));
            hi = glm::max(hi, glm::vec2(c));
        }
    }
    EXPECT_GT(hi.x - lo.x, 1.9f);
    EXPECT_GT(hi.y - lo.y, 1.9f);
}

TEST(ShadowFit, APanningCameraMovesTheWindowByWholeTexels) {
    const ShadowFit before = FitShadow(GameCamera(), Aspect, Sun, MapSize, CasterHeight, Distance, Reach);
    // Any world point that stays put will do, since its shift in the map is the window's own
    // shift.
    const glm::vec3 fixedPoint(1.3f, 0.f, 2.7f);
    for (glm::vec3 pan : {glm::vec3(0.37f, 0.f, 0.21f), glm::vec3(-5.03f, 0.f, 7.77f)}) {
        const ShadowFit after = FitShadow(GameCamera(pan), Aspect, Sun, MapSize, CasterHeight, Distance, Reach);
        // The texel size must not change with the pan; otherwise whole-texel steps would mean
        // nothing and shadow edges would shimmer as the camera moves.
        EXPECT_NEAR(after.texelSize, before.texelSize, before.texelSize * 1e-3f);
        // Clip space spans 2 units over MapSize texels, so multiplying by 512 gives the shift in
        // texels. It should be within 0.02 of a whole number.
        const glm::vec2 moved =
            (glm::vec2(LightClip(after, fixedPoint)) - glm::vec2(LightClip(before, fixedPoint))) * (MapSize / 2.f);
        EXPECT_NEAR(moved.x, std::round(moved.x), 0.02f) << pan.x;
        EXPECT_NEAR(moved.y, std::round(moved.y), 0.02f) << pan.x;
        // A window that never moved would also shift by a whole number, zero, so the length is
        // checked too.
        EXPECT_GT(glm::length(moved), 1.f) << "the window follows the camera";
    }
}

TEST(ShadowFit, NothingToFitWhenTheCameraSeesNoFloorOrThereIsNoSun) {
    RenderCamera sky;
    // The z offset of 1 keeps the view direction off the vertical, where a look-at with y as its
    // up vector has no defined sideways axis. The straight-down sun below is the same special case
    // for the light, and there the fit must still succeed.
    sky.LookAt({0.f, 30.f, 0.f}, {0.f, 60.f, 1.f});
    EXPECT_FALSE(FitShadow(sky, Aspect, Sun, MapSize, CasterHeight, Distance, Reach).valid);
    EXPECT_FALSE(FitShadow(GameCamera(), Aspect, glm::vec3(0.f), MapSize, CasterHeight, Distance, Reach).valid);
    EXPECT_TRUE(FitShadow(GameCamera(), Aspect, glm::vec3(0.f, -1.f, 0.f), MapSize, CasterHeight, Distance, Reach)
                    .valid)
        << "a sun straight overhead";
}

struct CasterCase {
    const char* what;
    PrimitiveKind kind;
    glm::vec3 position, scale;
    float pitch; // degrees about x
    bool casts;
};

class CastsShadow : public testing::TestWithParam<CasterCase> {};

TEST_P(CastsShadow, OnlyWhenItRisesAboveTheFloor) {
    const CasterCase& c = GetParam();
    glm::mat4 m = glm::translate(glm::mat4(1.f), c.position);
    m = glm::rotate(m, glm::radians(c.pitch), glm::vec3(1.f, 0.f, 0.f));
    m = glm::scale(m, c.scale);
    // The fixture has the same name as the function under test, so the call needs the App::
    // qualifier. The threshold is 0.05: the painted area tops out at 0.01 + 0.01 = 0.02 and casts
    // nothing, while the plank, 2 long and pitched 30 degrees, lifts one end by about 0.5 and
    // does.
    EXPECT_EQ(App::CastsShadow(MeshInstance{c.kind, m, glm::vec4(1.f)}, 0.05f), c.casts) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CastsShadow,
    testing::Values(CasterCase{"floor plane", PrimitiveKind::Plane, {0, 0, 0}, {2, 1, 3}, 0, false},
                    CasterCase{"floor slab", PrimitiveKind::Cube, {0, -0.1f, 0}, {20, 0.2f, 30}, 0, false},
                    CasterCase{"painted area", PrimitiveKind::Cube, {2, 0.01f, 0}, {3, 0.02f, 3}, 0, false},
                    CasterCase{"flat quad", PrimitiveKind::Quad, {0, 0.02f, 0}, {2, 2, 1}, 90, false},
                    CasterCase{"box on the floor", PrimitiveKind::Cube, {0, 0.5f, 0}, {1, 1, 1}, 0, true},
                    CasterCase{"standing quad", PrimitiveKind::Quad, {0, 0.02f, 0}, {2, 2, 1}, 0, true},
                    CasterCase{"tilted plank", PrimitiveKind::Cube, {0, 0.01f, 0}, {0.1f, 0.02f, 2}, 30, true},
                    CasterCase{"capsule leg", PrimitiveKind::Capsule, {0, 0.2f, 0}, {0.2f, 0.2f, 0.2f}, 0, true}));

TEST(FloorFootprint, IsTheFloorAreaUnderMeshesStandingOnIt) {
    // Scale applies first, then the turn, then the move, so `scale` is measured along the mesh's
    // own axes and a yaw of 90 swaps its x and z extents on the floor.
    auto mesh = [](glm::vec3 at, glm::vec3 scale, float yaw) {
        glm::mat4 m = glm::translate(glm::mat4(1.f), at);
        m = glm::rotate(m, glm::radians(yaw), glm::vec3(0.f, 1.f, 0.f));
        return MeshInstance{PrimitiveKind::Cube, glm::scale(m, scale), glm::vec4(1.f)};
    };
    glm::vec4 area;
    ASSERT_TRUE(FloorFootprint(mesh({2, 0.5f, 3}, {1, 1, 3}, 0), 0.05f, 0.12f, area));
    // The area is packed as min x, min z, max x, max z: a box 1 by 3 centred at (2, 3) covers x
    // 1.5 to 2.5 and z 1.5 to 4.5.
    EXPECT_NEAR(glm::distance(area, glm::vec4(1.5f, 1.5f, 2.5f, 4.5f)), 0.f, 1e-4f);
    ASSERT_TRUE(FloorFootprint(mesh({2, 0.5f, 3}, {1, 1, 3}, 90), 0.05f, 0.12f, area)) << "turned a quarter";
    EXPECT_NEAR(glm::distance(area, glm::vec4(0.5f, 2.5f, 3.5f, 3.5f)), 0.f, 1e-4f);
    // This box has its bottom at 1.0 and the slab below has its top at 0, so neither stands on the
    // floor and rises from it.
    EXPECT_FALSE(FloorFootprint(mesh({0, 1.5f, 0}, {1, 1, 1}, 0), 0.05f, 0.12f, area)) << "carried, off the floor";
    EXPECT_FALSE(FloorFootprint(mesh({0, -0.1f, 0}, {20, 0.2f, 30}, 0), 0.05f, 0.12f, area)) << "the floor itself";
}

} // namespace
