/*
 * Checks the primitive meshes and the choice of their level of detail. One parameterised test
 * builds each listed shape at each detail level and verifies its bounds, normals, closed flag and
 * winding. The plain tests then cover the facing of the flat shapes, index counts from level to
 * level, the pixel thresholds of DetailForRadius and the sizes RoundRadius takes from a model
 * matrix.
 */
#include "app/render/Primitives.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <limits>
#include <tuple>

namespace {

using App::PrimitiveKind;

struct Expected {
    PrimitiveKind kind;
    glm::vec3 min, max;
    bool closed;
};

// The parameterised cases run as suite AllKindsAtEveryDetail/Primitive, so the plain
// TEST(Primitive, ...) cases below can share the name without clashing with this fixture.
class Primitive : public testing::TestWithParam<std::tuple<Expected, int>> {};

TEST_P(Primitive, HasItsUnitSizeAndWindsAroundItsNormals) {
    const auto& [e, detail] = GetParam();
    App::MeshData mesh = App::BuildPrimitive(e.kind, detail);
    ASSERT_FALSE(mesh.indices.empty());
    // The triangle loop below reads indices t + 1 and t + 2, so a leftover index would run it past
    // the end.
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    EXPECT_EQ(mesh.closed, e.closed);

    // Starting from the opposite extremes lets the first vertex set both corners.
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : mesh.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.f, 1e-4f);
    }
    // The full size must hold at the coarsest level too, so a ring of few segments still needs
    // vertices on both the x and the z axis.
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(lo[i], e.min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(hi[i], e.max[i], 1e-4f) << "axis " << i;
    }
    // The renderer's culling relies on every triangle winding around its outward normal; one that
    // does not shows as a hole (or as the inside of the shape).
    for (size_t t = 0; t < mesh.indices.size(); t += 3) {
        const auto& a = mesh.vertices[mesh.indices[t]];
        const auto& b = mesh.vertices[mesh.indices[t + 1]];
        const auto& c = mesh.vertices[mesh.indices[t + 2]];
        glm::vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        // The cross product is twice the triangle's area; near zero it has no direction and the
        // sign check below would mean nothing.
        ASSERT_GT(glm::length(face), 1e-7f) << "degenerate triangle " << t / 3;
        // On round shapes no single vertex normal equals the face normal, so the sum of all three
        // stands for the outward side.
        EXPECT_GT(glm::dot(face, a.normal + b.normal + c.normal), 0.f) << "triangle " << t / 3;
    }
}

// Combine pairs each shape with each detail level, so a new entry here is tested at all of them.
INSTANTIATE_TEST_SUITE_P(
    AllKindsAtEveryDetail, Primitive,
    testing::Combine(
    testing::Values(Expected{PrimitiveKind::Cube, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    Expected{PrimitiveKind::Sphere, glm::vec3(-0.5f), glm::vec3(0.5f), true},
                    Expected{PrimitiveKind::Capsule, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, true},
                    Expected{PrimitiveKind::Cylinder, {-0.5f, -1.f, -0.5f}, {0.5f, 1.f, 0.5f}, true},
                    Expected{PrimitiveKind::Cone, {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true},
                    Expected{PrimitiveKind::Plane, {-5.f, 0.f, -5.f}, {5.f, 0.f, 5.f}, false},
                    Expected{PrimitiveKind::Quad, {-0.5f, -0.5f, 0.f}, {0.5f, 0.5f, 0.f}, false}),
    testing::Range(0, App::PrimitiveDetailCount)));

TEST(Primitive, OneSidedSurfacesFaceTheirDocumentedWay) {
    EXPECT_EQ(App::BuildPrimitive(PrimitiveKind::Plane).vertices[0].normal, glm::vec3(0.f, 1.f, 0.f));
    EXPECT_EQ(App::BuildPrimitive(PrimitiveKind::Quad).vertices[0].normal, glm::vec3(0.f, 0.f, -1.f));
}

TEST(Primitive, CoarserDetailHasFewerTrianglesOnlyWhereTheShapeIsRound) {
    for (int k = 0; k < App::PrimitiveKindCount; ++k) {
        const auto kind = static_cast<PrimitiveKind>(k);
        for (int d = 1; d < App::PrimitiveDetailCount; ++d) {
            // Each level is compared with the next finer one, so one step that saves nothing fails
            // even if the last level is much smaller than the first.
            const size_t finer = App::BuildPrimitive(kind, d - 1).indices.size();
            const size_t coarser = App::BuildPrimitive(kind, d).indices.size();
            if (App::HasDetailLevels(kind))
                EXPECT_LT(coarser, finer) << "kind " << k << " detail " << d;
            else
                EXPECT_EQ(coarser, finer) << "kind " << k << " detail " << d;
        }
    }
}

TEST(Primitive, DetailFallsAsTheShapeShrinksOnScreen) {
    EXPECT_EQ(App::DetailForRadius(400.f), 0);
    EXPECT_EQ(App::DetailForRadius(40.f), 0);
    EXPECT_EQ(App::DetailForRadius(20.f), 1);
    EXPECT_EQ(App::DetailForRadius(10.f), 2);
    EXPECT_EQ(App::DetailForRadius(3.f), 3);
    EXPECT_EQ(App::DetailForRadius(1.f), App::PrimitiveDetailCount - 1);
    EXPECT_EQ(App::DetailForRadius(0.f), App::PrimitiveDetailCount - 1);
    // Half-pixel steps catch thresholds that are out of order: a larger radius must not get a
    // higher, coarser level.
    for (float px = 0.f; px < 100.f; px += 0.5f)
        EXPECT_GE(App::DetailForRadius(px), App::DetailForRadius(px + 0.5f)) << px;
}

// The detail follows the round outline, not the bounding sphere: a tall pole is as thin as its
// cross-section, while a stretched sphere or capsule curves along its length as well.
TEST(Primitive, RoundRadiusIsTheRadiusOfTheCurvedOutline) {
    struct Case {
        PrimitiveKind kind;
        glm::vec3 scale;
        float radius;
    };
    // The cylinder scaled by (0.1, 4, 0.1) ignores its height: 0.5 * 0.1 = 0.05. The capsule
    // scaled by (0.4, 2, 0.4) counts its length: 0.5 * 2 = 1.
    const Case cases[] = {
        {PrimitiveKind::Sphere, {1.f, 1.f, 1.f}, 0.5f},      {PrimitiveKind::Sphere, {1.f, 3.f, 1.f}, 1.5f},
        {PrimitiveKind::Capsule, {1.f, 1.f, 1.f}, 0.5f},     {PrimitiveKind::Capsule, {0.4f, 2.f, 0.4f}, 1.f},
        {PrimitiveKind::Cylinder, {0.1f, 4.f, 0.1f}, 0.05f}, {PrimitiveKind::Cylinder, {2.f, 0.1f, 1.f}, 1.f},
        {PrimitiveKind::Cone, {1.f, 5.f, 0.5f}, 0.5f},
    };
    for (const Case& c : cases) {
        App::MeshInstance m;
        m.kind = c.kind;
        // Turned and moved, which must not change the size.
        m.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.f), glm::vec3(3.f, 1.f, -2.f)), 0.7f,
                                         glm::vec3(0.f, 1.f, 0.f)),
                             c.scale);
        EXPECT_NEAR(App::RoundRadius(m), c.radius, 1e-5f) << static_cast<int>(c.kind) << " " << c.scale.y;
    }
}

} // namespace
