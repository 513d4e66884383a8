/*
 * Checks how materials keep their colours, who shares them, and how renderers and lights behave
 * once they sit in a scene. The first two tests use bare Material objects. The others use
 * RendererTest, whose data tests follow one path: Templates parses JSON text into a prototype,
 * Instantiate makes a live copy of it, and the assertions read the component on that copy.
 * Materials are handles to shared data, so the order of copying, cloning and changing decides what
 * each assertion sees.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Templates.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Scene.h"

using namespace Engine;

namespace {

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 0.5f};

TEST(Material, ColourPropertiesByNameAndId) {
    Material m("Room");
    const int color = Material::PropertyToID("_Color");
    // The second name is joined at run time, so equal ids show that the lookup goes by the
    // characters and not by the address of a literal.
    EXPECT_EQ(color, Material::PropertyToID(std::string("_Co") + "lor"));
    EXPECT_NE(color, Material::PropertyToID("_BaseColor"));
    EXPECT_EQ(Material::PropertyName(color), "_Color");

    EXPECT_FALSE(m.HasProperty("_Color"));
    EXPECT_EQ(m.GetColor(color), Color::White()) << "a missing property reads white";
    m.SetColor(color, kRed);
    EXPECT_TRUE(m.HasProperty("_Color"));
    EXPECT_FALSE(m.HasProperty("_BaseColor"));
    EXPECT_EQ(m.GetColor("_Color"), kRed);
    EXPECT_EQ(m.MainColor(), kRed);

    // _Color is already red here, so blue coming back from MainColor() shows that _BaseColor wins
    // over a property that was set earlier.
    m.SetColor("_BaseColor", kBlue);
    EXPECT_EQ(m.MainColor(), kBlue) << "_BaseColor is the main colour when present";
    // SetAlpha writes through the main colour: _BaseColor goes from alpha 0.5 to 0.25 while _Color
    // keeps its alpha of 1.
    m.SetAlpha(0.25f);
    EXPECT_FLOAT_EQ(m.GetColor("_BaseColor").a, 0.25f);
    EXPECT_EQ(m.GetColor("_Color"), kRed) << "only the main colour changes";
    EXPECT_TRUE(m.IsTransparent());
}

TEST(Material, CopiesShareAndClonesDoNot) {
    Material a(kRed);
    Material shared = a;
    // The clone has to be taken before the alpha changes. It then keeps the 1 it got from kRed,
    // while the plain copy follows the original to 0.
    Material clone = a.Clone();
    a.SetAlpha(0.f);
    EXPECT_FLOAT_EQ(shared.Alpha(), 0.f);
    EXPECT_FLOAT_EQ(clone.Alpha(), 1.f);
    EXPECT_TRUE(shared.SameAs(a));
    EXPECT_FALSE(clone.SameAs(a));
}

struct RendererTest : ::testing::Test {
    Scene scene;
    // Bound from scene, so scene must stay declared above it: members are initialised in
    // declaration order.
    Templates& templates = scene.System<Templates>();
};

TEST_F(RendererTest, ColourFieldMakesTheDefaultMaterialAndTransparencyFollowsAlpha) {
    SceneObject& proto = templates.LoadFromText("pawn.json", R"({ "name": "Pawn",
        "components": [ { "type": "MeshRenderer", "shape": "Capsule", "size": [1, 2, 1], "color": "#FFCC00" } ] })");
    auto* r = Instantiate(proto).GetComponent<MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->shape, PrimitiveShape::Capsule);
    ASSERT_EQ(r->MaterialCount(), 1);
    // The hex pair CC is 204, and 204 / 255 = 0.8. With no alpha digits in the string, alpha reads
    // as 1.
    EXPECT_EQ(r->GetMaterial().GetColor("_Color"), (Color{1, 0.8f, 0, 1}));
    EXPECT_FALSE(r->IsTransparent());
    // GetMaterial() hands out a handle to the renderer's own material, so a change made through it
    // shows in the next IsTransparent() without setting anything back.
    r->GetMaterial().SetAlpha(0.5f);
    EXPECT_TRUE(r->IsTransparent()) << "the renderer's own instance changed";
}

TEST_F(RendererTest, MaterialListsFromDataAndOwnInstancesPerCopy) {
    // A list entry can be an object with a name and properties, or just a colour. In "#0000FF80"
    // the last pair is alpha, 128 / 255 or about 0.5, which makes the second material transparent.
    SceneObject& proto = templates.LoadFromText("room.json", R"({ "name": "Room",
        "components": [ { "type": "MeshRenderer", "shape": "Cube",
            "materials": [ { "name": "Wall", "_BaseColor": [0.2, 0.2, 0.2, 1], "_Color": "#FF0000" }, "#0000FF80" ] } ] })");
    SceneObject& a = Instantiate(proto);
    SceneObject& b = Instantiate(proto);
    auto& ra = *a.GetComponent<MeshRenderer>();
    auto& rb = *b.GetComponent<MeshRenderer>();
    ASSERT_EQ(ra.MaterialCount(), 2);
    EXPECT_EQ(ra.GetMaterial().Name(), "Wall");
    EXPECT_EQ(ra.GetMaterial().GetColor("_Color"), kRed);
    // Both properties are present, so the main colour is _BaseColor with red 0.2, not the red 1 of
    // _Color.
    EXPECT_FLOAT_EQ(ra.GetMaterial().MainColor().r, 0.2f);
    EXPECT_TRUE(ra.Materials()[1].IsTransparent());

    // Both objects come from one prototype. If instantiating only copied the handles, this fade
    // would reach the second object too.
    ra.GetMaterial().SetAlpha(0.1f);
    EXPECT_FLOAT_EQ(rb.GetMaterial().Alpha(), 1.f) << "each copy fades its own instance";

    // Swap one material by the list, as a material-changing helper does.
    auto list = ra.Materials();
    // This replaces an entry in the local list; SetMaterials below hands the list back to the
    // renderer. The second object still has the name "Material", which an entry given as a bare
    // colour gets.
    list[1] = Material(kRed, "Red");
    ra.SetMaterials(list);
    EXPECT_EQ(ra.Materials()[1].Name(), "Red");
    EXPECT_EQ(rb.Materials()[1].Name(), "Material");
}

TEST_F(RendererTest, BadMaterialDataNamesTheFileAndField) {
    try {
        templates.LoadFromText("bad.json", R"({ "name": "X",
            "components": [ { "type": "MeshRenderer", "materials": [ { "colour": "#FFFFFF" } ] } ] })");
        // Reached only when the load didn't throw; an exception of another type would fail the
        // test as well.
        FAIL() << "loaded";
    } catch (const LoadError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("colour"), std::string::npos) << message;
    }
    // A value outside the known shape names is refused just like an unknown field.
    EXPECT_THROW(templates.LoadFromText("bad2.json", R"({ "name": "X",
            "components": [ { "type": "MeshRenderer", "shape": "Torus" } ] })"),
                 LoadError);
}

TEST_F(RendererTest, BlendShapesByNameAndIndex) {
    // Three shapes but two weights, so index 2 starts without one. "Fat" appears twice, and a
    // lookup by name finds index 0, so the second one can be reached only by its index.
    SceneObject& proto = templates.LoadFromText("person.json", R"({ "name": "Person",
        "components": [ { "type": "SkinnedMeshRenderer", "shape": "Capsule",
            "mesh": { "name": "Body", "blendShapes": ["Fat", "Smile", "Fat"] }, "blendShapeWeights": [0, 40] } ] })");
    auto& r = *Instantiate(proto).GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(r.BlendShapeCount(), 3);
    EXPECT_EQ(r.GetBlendShapeIndex("Fat"), 0) << "the first of equal names";
    EXPECT_EQ(r.GetBlendShapeIndex("Smile"), 1);
    EXPECT_EQ(r.GetBlendShapeIndex("smile"), -1) << "names are case-sensitive";
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(1), 40.f);
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(2), 0.f) << "no weight given";

    r.SetBlendShapeWeight(2, 150.f);
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(2), 150.f) << "the engine doesn't clamp";
    // Capturing starts here so that the count covers just the two bad writes. With three shapes,
    // index 3 is one past the end. Each write logs an error and changes nothing, and reading such
    // an index gives 0.
    Log::Capture log;
    r.SetBlendShapeWeight(3, 10.f);
    r.SetBlendShapeWeight(-1, 10.f);
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(3), 0.f);
    EXPECT_FLOAT_EQ(r.GetBlendShapeWeight(-1), 0.f);
}

TEST_F(RendererTest, MainLightIsTheFirstActiveDirectionalOne) {
    // Created first, so it would be the answer if inactive lights were not skipped. It and the sun
    // leave lightType alone and rely on the default being directional.
    auto& hidden = scene.CreateObject("Hidden");
    hidden.AddComponent<Light>();
    hidden.SetActive(false);
    auto& lamp = scene.CreateObject("Lamp").AddComponent<Light>();
    // Active and older than the sun, but passed over for its type.
    lamp.lightType = LightType::Point;
    auto& sun = scene.CreateObject("Sun").AddComponent<Light>();
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    EXPECT_EQ(Light::Main(scene), &sun);
    EXPECT_NEAR(sun.Direction().y, -1.f, 1e-5) << "pitched down, it shines down";
}

} // namespace
