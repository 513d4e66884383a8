#include "app/render/FrustumCull.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/render/Primitives.h"

namespace {

using namespace App;

// Placed, turned, stretched and sheared model matrices.
std::vector<glm::mat4> Models() {
    std::vector<glm::mat4> models;
    const glm::mat4 placed = glm::translate(glm::mat4(1.f), {3, -2, 5});
    models.push_back(placed);
    models.push_back(glm::rotate(placed, 0.7f, glm::normalize(glm::vec3(1, 2, 3))));
    models.push_back(glm::scale(glm::rotate(placed, 1.1f, {0, 1, 0}), {4, 0.1f, 2}));
    models.push_back(glm::scale(placed, {-1, 1, 1})); // mirrored
    // A stretched parent holding a turned child: sheared axes.
    models.push_back(glm::scale(placed, {3, 1, 1}) * glm::rotate(glm::mat4(1.f), 0.8f, {0, 0, 1}));
    return models;
}

// The bounding sphere of every instance holds every vertex of its mesh, however the model bends it.
TEST(FrustumCull, BoundingSpheresHoldEveryVertexOfThePlacedPrimitive) {
    for (int k = 0; k < PrimitiveKindCount; ++k) {
        const auto kind = static_cast<PrimitiveKind>(k);
        const MeshData mesh = BuildPrimitive(kind);
        for (const glm::mat4& model : Models()) {
            // A frustum whose planes touch the sphere: a point of the mesh outside it would be culled.
            float farthest = 0.f;
            for (const MeshVertex& v : mesh.vertices)
                farthest = std::max(farthest, glm::length(glm::vec3(model * glm::vec4(v.position, 1.f)) -
                                                          glm::vec3(model[3])));
            const glm::vec3 center(model[3]);
            // Looking along +z at the instance from just so far that the farthest vertex reaches the near
            // plane and no further.
            const float near = 0.5f;
            const glm::mat4 view =
                glm::lookAtLH(center - glm::vec3(0, 0, farthest * 0.999f + near), center, glm::vec3(0, 1, 0));
            const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(60.f), 1.f, near, 1000.f);
            MeshInstance instance{kind, model, glm::vec4(1.f)};
            EXPECT_TRUE(IsVisible(Frustum(proj * view), instance)) << "kind " << k;
        }
    }
}

TEST(FrustumCull, DropsOnlyWhatLiesWhollyOutsideOnePlane) {
    RenderCamera camera;
    camera.LookAt({0, 0, -10}, {0, 0, 0}); // looking along +z, near 0.3, far 1000, 60 degrees
    const Frustum frustum(camera.ProjectionMatrix(1.f) * camera.ViewMatrix());
    // At 10 m ahead the view reaches tan(30 deg) * 10 = 5.77 m to each side.
    struct Case {
        const char* name;
        glm::vec3 at;
        float scale;
        bool visible;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, 1.f, true},
        {"behind the camera", {0, 0, -12}, 1.f, false},
        {"behind but large enough to reach past the near plane", {0, 0, -12}, 5.f, true},
        {"beyond the far plane", {0, 0, 1100}, 1.f, false},
        {"off the left edge", {-8, 0, 0}, 1.f, false},
        {"straddling the left edge", {-6, 0, 0}, 1.f, true},
        {"off the right edge", {8, 0, 0}, 1.f, false},
        {"above", {0, 8, 0}, 1.f, false},
        {"below, scaled to reach in", {0, -8, 0}, 5.f, true},
    };
    for (const Case& c : cases) {
        MeshInstance m{PrimitiveKind::Cube,
                       glm::scale(glm::translate(glm::mat4(1.f), c.at), glm::vec3(c.scale)), glm::vec4(1.f)};
        EXPECT_EQ(IsVisible(frustum, m), c.visible) << c.name;
    }
    std::vector<MeshInstance> all(2);
    all[1].model = glm::translate(glm::mat4(1.f), {0, 0, -20});
    std::vector<const MeshInstance*> visible;
    CollectVisible(frustum, all, visible);
    ASSERT_EQ(visible.size(), 1u);
    EXPECT_EQ(visible[0], &all[0]);
}

} // namespace
