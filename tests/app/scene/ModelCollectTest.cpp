// Renderers with a model are collected as the model's parts, in the box their size and offset give.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "app/scene/SceneCollector.h"
#include "engine/core/Log.h"
#include "engine/data/SettingsAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

namespace {

using namespace Engine;

struct ModelScene {
    ModelScene() { Resources::SetRoot(CINEMA_ASSETS_DIR); }
    MeshRenderer& Add(const std::string& model, std::vector<Material> materials = {}) {
        SceneObject& o = scene.CreateObject("Thing");
        o.GetTransform().SetPosition({1.f, 0.f, 2.f});
        auto& r = o.AddComponent<MeshRenderer>();
        r.shape = PrimitiveShape::Sphere;
        r.model = model;
        r.size = {2.f, 1.f, 0.5f};
        r.offset = {0.f, 0.5f, 0.f};
        r.materials = std::move(materials);
        return r;
    }
    App::RenderList Collect() {
        scene.Step(1.f / 60.f);
        App::RenderList list;
        Screen::SetSize(list.viewport.x, list.viewport.y);
        App::CollectScene(scene, list);
        return list;
    }
    Scene scene;
};

glm::vec4 Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

TEST(ModelCollect, EachPartIsAnInstanceTintedByItsMaterialOrTheLastOne) {
    ModelScene s;
    const Model* model = Models::Get("models/popcorn_machine.glb");
    ASSERT_NE(model, nullptr);
    ASSERT_GT(model->parts.size(), 2u);
    const Color first{1.f, 0.5f, 0.5f, 1.f}, last{0.5f, 1.f, 1.f, 1.f};
    s.Add("models/popcorn_machine.glb", {Material(first), Material(last)});
    const App::RenderList list = s.Collect();
    ASSERT_EQ(list.opaque.size(), model->parts.size());
    for (size_t i = 0; i < list.opaque.size(); ++i) {
        const App::MeshInstance& m = list.opaque[i];
        EXPECT_EQ(m.kind, App::PrimitiveKind::Model);
        EXPECT_EQ(m.part, model->parts[i]);
        const Color own = Models::Part(model->parts[i]).color;
        const glm::vec4 expected = Times(own, i == 0 ? first : last);
        EXPECT_NEAR(glm::length(m.colour - expected), 0.f, 1e-5f) << "part " << i;
    }
    // The shadow map draws the model as one mesh in the same box.
    ASSERT_EQ(list.modelCasters.size(), 1u);
    EXPECT_EQ(list.modelCasters[0].part, model->whole);
    EXPECT_EQ(list.modelCasters[0].model, list.opaque[0].model);
    // The unit cube maps onto the renderer's box: size 2 x 1 x 0.5 around the offset above the object.
    const glm::mat4& box = list.opaque[0].model;
    EXPECT_NEAR(glm::length(glm::vec3(box * glm::vec4(0.5f, 0.5f, 0.5f, 1.f)) - glm::vec3(2.f, 1.f, 2.25f)),
                0.f, 1e-5f);
    EXPECT_NEAR(
        glm::length(glm::vec3(box * glm::vec4(-0.5f, -0.5f, -0.5f, 1.f)) - glm::vec3(0.f, 0.f, 1.75f)), 0.f,
        1e-5f);
}

TEST(ModelCollect, ASeeThroughTintGoesToTheTransparentList) {
    ModelScene s;
    s.Add("models/seat.glb", {Material(Color{1.f, 1.f, 1.f, 0.5f}), Material(Color::White())});
    const App::RenderList list = s.Collect();
    ASSERT_EQ(list.transparent.size(), 1u);
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_EQ(list.transparent[0].kind, App::PrimitiveKind::Model);
}

TEST(ModelCollect, WithoutAReadableModelTheShapeIsDrawn) {
    for (const char* model : {"", "models/missing_model.glb"}) {
        SCOPED_TRACE(model);
        Log::Capture log;
        ModelScene s;
        s.Add(model, {Material(Color{0.2f, 0.4f, 0.6f, 1.f})});
        const App::RenderList list = s.Collect();
        ASSERT_EQ(list.opaque.size(), 1u);
        EXPECT_EQ(list.opaque[0].kind, App::PrimitiveKind::Sphere);
        EXPECT_EQ(list.opaque[0].part, -1);
    }
}

} // namespace
