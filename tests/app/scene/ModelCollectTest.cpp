// Renderers with a model are collected as the model drawn whole, its parts' colours in the list's palette,
// in the box their size and offset give; see-through parts on their own.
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

// Places one renderer whose box is easy to check by hand. The constructor sets the resource root,
// so model paths such as "models/seat.glb" resolve only once a ModelScene exists. The shape is a
// sphere, so an instance of kind Sphere shows that the model was not used.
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

// Multiplies alpha along with the colour channels, so a see-through material makes an opaque part
// see-through too.
glm::vec4 Times(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

TEST(ModelCollect, AModelIsOneInstanceItsPaletteTintingEachPartByItsMaterialOrTheLastOne) {
    ModelScene s;
    // Must come after the ModelScene above, which sets the folder this path is looked up in.
    const Model* model = Models::Get("models/popcorn_machine.glb");
    ASSERT_NE(model, nullptr);
    // With two materials given, a third part is needed to show that parts beyond the end of the
    // material list take its last entry.
    ASSERT_GT(model->parts.size(), 2u);
    const Color first{1.f, 0.5f, 0.5f, 1.f}, last{0.5f, 1.f, 1.f, 1.f};
    s.Add("models/popcorn_machine.glb", {Material(first), Material(last)});
    const App::RenderList list = s.Collect();
    ASSERT_EQ(list.opaque.size(), 1u);
    EXPECT_TRUE(list.transparent.empty());
    const App::MeshInstance& m = list.opaque[0];
    EXPECT_EQ(m.kind, App::PrimitiveKind::Model);
    EXPECT_EQ(m.part, model->whole);
    ASSERT_EQ(m.parts, static_cast<int>(model->parts.size()));
    ASSERT_EQ(list.modelColours.size(), model->parts.size());
    for (size_t i = 0; i < model->parts.size(); ++i) {
        const Color own = Models::Part(model->parts[i]).color;
        // Part 0 has the first material; part 1 has the second, and parts 2 and up reuse it. The
        // colours lie in part order from the instance's palette index on.
        const glm::vec4 expected = Times(own, i == 0 ? first : last);
        EXPECT_NEAR(glm::length(list.modelColours[static_cast<size_t>(m.palette) + i] - expected), 0.f, 1e-5f)
            << "part " << i;
    }
    // The unit cube maps onto the renderer's box: size 2 x 1 x 0.5 around the offset above the object.
    const glm::mat4& box = m.model;
    // The box is centred on (1, 0.5, 2), the object's position plus the offset. Half the size is
    // (1, 0.5, 0.25), so the corners are (2, 1, 2.25) and (0, 0, 1.75).
    EXPECT_NEAR(glm::length(glm::vec3(box * glm::vec4(0.5f, 0.5f, 0.5f, 1.f)) - glm::vec3(2.f, 1.f, 2.25f)),
                0.f, 1e-5f);
    EXPECT_NEAR(
        glm::length(glm::vec3(box * glm::vec4(-0.5f, -0.5f, -0.5f, 1.f)) - glm::vec3(0.f, 0.f, 1.75f)), 0.f,
        1e-5f);
}

TEST(ModelCollect, SeeThroughPartsAreDrawnOnTheirOwnAndAModelWithoutOpaquePartsIsNotDrawnWhole) {
    const Color seeThrough{1.f, 1.f, 1.f, 0.5f}, invisible{1.f, 1.f, 1.f, 0.f};
    struct Case {
        const char* name;
        std::vector<Material> materials; // of the seat's two parts
        size_t opaque, transparent, colours;
    };
    // A whole instance brings a colour for both parts, also for the one it leaves out, hence 2
    // colours or none. The last two cases give a single material, which then counts for both
    // parts. Alpha 0 drops a part from both lists.
    const std::vector<Case> cases{
        {"the cushion see-through", {Material(seeThrough), Material(Color::White())}, 1, 1, 2},
        {"the cushion invisible", {Material(invisible), Material(Color::White())}, 1, 0, 2},
        {"both see-through", {Material(seeThrough)}, 0, 2, 0},
        {"both invisible", {Material(invisible)}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModelScene s;
        s.Add("models/seat.glb", c.materials);
        const App::RenderList list = s.Collect();
        EXPECT_EQ(list.opaque.size(), c.opaque);
        EXPECT_EQ(list.transparent.size(), c.transparent);
        EXPECT_EQ(list.modelColours.size(), c.colours);
        for (const App::MeshInstance& m : list.transparent) {
            EXPECT_EQ(m.kind, App::PrimitiveKind::Model);
            // A part drawn alone carries its tint in its own colour, so it refers to no palette
            // entry.
            EXPECT_EQ(m.palette, -1);
            EXPECT_FLOAT_EQ(m.colour.w, 0.5f);
        }
        // The whole leaves out what is not opaque.
        if (c.opaque == 1) {
            // The palette index points at the first part, the cushion, which is the one that is
            // not opaque in both cases that get here.
            EXPECT_LT(list.modelColours[static_cast<size_t>(list.opaque[0].palette)].w, 1.f);
        }
    }
}

TEST(ModelCollect, WithoutAReadableModelTheShapeIsDrawn) {
    for (const char* model : {"", "models/missing_model.glb"}) {
        SCOPED_TRACE(model);
        // Declared before the scene, so it is destroyed after it and covers all of the scene's
        // lifetime.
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
