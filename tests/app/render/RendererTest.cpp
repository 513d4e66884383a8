// Draws small frames into a hidden window on a virtual display and checks the pixels.

#include "app/render/Renderer.h"
#include "app/platform/Window.h"
#include "app/render/ImGuiLayer.h"
#include "app/support/Xvfb.h"
#include "engine/data/SettingsAsset.h"
#include "engine/render/Model.h"

#include <glm/ext/matrix_transform.hpp>
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdlib>
#include <memory>
#include <set>

namespace {

using namespace App;

// Pixels as read back from the renderer: four bytes each, rows from the top, without padding
// between rows.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // Drops alpha. In an image 160 wide, At(2, 1) starts at byte (160 + 2) * 4 = 648. The
    // coordinates are not checked, so they must lie inside the image.
    glm::ivec3 At(int x, int y) const {
        size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// The window and the renderer are opened once and shared by the suite, since both are costly to
// create; the render list is new for each test. A test that needs other renderer options creates
// its own Renderer on the same window.
class RendererTest : public testing::Test {
protected:
    static constexpr int Size = 160;

    static void SetUpTestSuite() {
        std::string why;
        const std::string& display = AppTest::XvfbDisplay(&why);
        if (display.empty()) {
            // A filled skipReason is the signal SetUp looks at, so a machine without a display
            // skips the tests and does not fail them.
            skipReason = "needs a display: " + why;
            return;
        }
        // Has to happen before the window opens. The last argument replaces a DISPLAY that is
        // already set, which keeps the test window off a real desktop.
        setenv("DISPLAY", display.c_str(), 1);
        window = std::make_unique<Window>();
        std::string error;
        WindowConfig config;
        config.size = {Size, Size};
        config.hidden = true;
        config.vsync = false;
        if (!window->Open(config, error)) {
            skipReason = "cannot open a window on " + display + ": " + error;
            // Without a window there is no graphics context, so the renderer is never created on
            // this path.
            window.reset();
            return;
        }
        renderer = std::make_unique<Renderer>();
        std::vector<std::string> warnings;
        ASSERT_TRUE(renderer->Init(RendererOptions{}, error, warnings)) << error;
    }
    static void TearDownTestSuite() {
        // The renderer goes first, because its graphics objects belong to the window's context.
        renderer.reset();
        window.reset();
    }
    void SetUp() override {
        if (!skipReason.empty()) SKIP_WITHOUT_DISPLAY(skipReason);
        // Each test starts from an empty scene on black, seen from 5 units in front of the origin
        // along +z, with +x to the right.
        list = RenderList{};
        list.viewport = {Size, Size};
        list.clearColour = {0.f, 0.f, 0.f, 1.f};
        list.camera.LookAt({0.f, 0.f, -5.f}, {0.f, 0.f, 0.f});
    }
    Image Draw() {
        renderer->Render(list);
        Image img;
        // ReadPixels fills in the width and height along with the returned bytes.
        img.rgba = renderer->ReadPixels(img.width, img.height);
        return img;
    }
    static MeshInstance Instance(PrimitiveKind kind, glm::vec3 at, glm::vec4 colour,
                                 glm::vec3 scale = glm::vec3(1.f), float yaw = 0.f) {
        // The matrices multiply to translate * rotate * scale, so a vertex is scaled first, then
        // turned by `yaw` degrees about y, then placed. A non-uniform scale therefore follows the
        // object's own axes.
        glm::mat4 m = glm::translate(glm::mat4(1.f), at);
        m = glm::rotate(m, glm::radians(yaw), glm::vec3(0, 1, 0));
        return {kind, glm::scale(m, scale), colour};
    }

    static inline std::string skipReason;
    static inline std::unique_ptr<Window> window;
    static inline std::unique_ptr<Renderer> renderer;
    RenderList list;
};

TEST_F(RendererTest, DrawsAnOpaqueCubeInItsColourOnTheClearColour) {
    // The turn of 30 degrees brings two side faces into view, which the last check compares.
    list.opaque.push_back(
        Instance(PrimitiveKind::Cube, {0, 0, 0}, {1.f, 0.f, 0.f, 1.f}, glm::vec3(1.5f), 30.f));
    Image img = Draw();
    ASSERT_EQ(img.width, Size);
    glm::ivec3 centre = img.At(Size / 2, Size / 2);
    // Shading takes red below 255, so the check asks for clearly red and not for the exact colour.
    EXPECT_GT(centre.x, 120);
    EXPECT_LT(centre.y, 10);
    EXPECT_LT(centre.z, 10);
    EXPECT_EQ(img.At(2, 2), glm::ivec3(0));
    // Two faces turned differently to the light are shaded differently.
    EXPECT_NE(img.At(Size / 2 - 12, Size / 2), img.At(Size / 2 + 12, Size / 2));
}

TEST_F(RendererTest, DrawsAModelPartInItsColourWithinItsBox) {
    // Model paths are relative to this root, so it is set before the lookup.
    Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
    const Engine::Model* model = Engine::Models::Get("models/counter.glb");
    ASSERT_NE(model, nullptr);
    MeshInstance m = Instance(PrimitiveKind::Model, {0, 0, 0}, {0.f, 1.f, 0.f, 1.f}, glm::vec3(2.f), 20.f);
    m.part = model->parts[0]; // the counter's body, which fills most of its box
    list.opaque.push_back(m);
    Image img = Draw();
    const glm::ivec3 centre = img.At(Size / 2, Size / 2);
    EXPECT_GT(centre.y, 100);
    EXPECT_LT(centre.x, 10);
    EXPECT_EQ(img.At(2, 2), glm::ivec3(0));
    // Outside the box nothing is drawn.
    EXPECT_EQ(img.At(Size / 2, 4), glm::ivec3(0));
}

TEST_F(RendererTest, OneSidedSurfacesShowFromBothSides) {
    // Turned by 180 degrees, the quad shows the camera its back.
    list.opaque.push_back(
        Instance(PrimitiveKind::Quad, {-1.2f, 0, 0}, {0.f, 1.f, 0.f, 1.f}, glm::vec3(1.f), 180.f));
    list.opaque.push_back(
        Instance(PrimitiveKind::Plane, {1.2f, 0, 0}, {0.f, 0.f, 1.f, 1.f}, glm::vec3(0.1f, 1.f, 0.1f)));
    list.camera.LookAt({0.f, -3.f, -4.f}, {0.f, 0.f, 0.f}); // the plane seen from below
    Image img = Draw();
    // A point 1.2 to the side at distance 5 in a 60 degree view lands about 80 * 1.2 / (5 * tan
    // 30°) = 33 pixels from the centre. The sample at 38 is still well inside the quad, whose
    // edges fall near 19 and 47.
    EXPECT_GT(img.At(Size / 2 - 38, Size / 2).y, 100);
    EXPECT_GT(img.At(Size / 2 + 38, Size / 2).z, 60);
}

TEST_F(RendererTest, AOneSidedSurfaceIsLitOnTheSideTheCameraSees) {
    list.opaque.push_back(
        Instance(PrimitiveKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.f}, glm::vec3(0.3f, 1.f, 0.3f)));
    list.camera.LookAt({0.f, -3.f, -4.f}, {0.f, 0.f, 0.f}); // from below
    // With shadows off, the difference between the two frames can come only from the way the
    // surface faces the light.
    list.shadows = Engine::ShadowQuality::Off;
    // The direction is the way the light travels, so +y strikes the underside.
    list.light.direction = {0.f, 1.f, 0.f}; // shining up onto the seen side
    const int lit = Draw().At(Size / 2, Size / 2).x;
    list.light.direction = {0.f, -1.f, 0.f}; // onto the far side
    const int unlit = Draw().At(Size / 2, Size / 2).x;
    EXPECT_GT(lit, unlit + 40) << lit << " against " << unlit;
}

TEST_F(RendererTest, AMirroringModelMatrixShowsTheSameOutside) {
    // A cube is symmetric, so mirrored it must look the same; with the wrong winding the camera
    // would see its inner back faces, lit from the other side.
    list.opaque.push_back(Instance(PrimitiveKind::Cube, {0, 0, 0}, {0.2f, 0.4f, 1.f, 1.f}, glm::vec3(1.5f)));
    Image plain = Draw();
    // The negative x scale reverses the winding of the triangles on screen while the cube keeps
    // its shape.
    list.opaque[0] = Instance(PrimitiveKind::Cube, {0, 0, 0}, {0.2f, 0.4f, 1.f, 1.f}, {-1.5f, 1.5f, 1.5f});
    Image mirrored = Draw();
    EXPECT_EQ(plain.At(Size / 2, Size / 2), mirrored.At(Size / 2, Size / 2));
    // Two black images would match as well, so the cube must actually be visible.
    EXPECT_NE(plain.At(Size / 2, Size / 2), glm::ivec3(0));
}

TEST_F(RendererTest, BlendsTransparentInstancesBackToFront) {
    // Listed near first: drawn in list order the far one would cover the near one.
    list.transparent.push_back(
        Instance(PrimitiveKind::Quad, {0, 0, -1.f}, {1.f, 0.f, 0.f, 0.8f}, glm::vec3(2.f)));
    list.transparent.push_back(
        Instance(PrimitiveKind::Quad, {0, 0, 1.f}, {0.f, 1.f, 0.f, 0.8f}, glm::vec3(4.f)));
    Image img = Draw();
    glm::ivec3 c = img.At(Size / 2, Size / 2);
    EXPECT_GT(c.x, 2 * c.y) << c.x << "," << c.y;
    EXPECT_GT(c.y, 10); // the far one shows through
}

TEST_F(RendererTest, TheSunsShadowDarkensOnlyWhatAnObjectHidesFromIt) {
    // A box on a floor, the sun low from -x: the floor at +x lies in the box's shadow.
    list.opaque.push_back(Instance(PrimitiveKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.f}));
    list.opaque.push_back(Instance(PrimitiveKind::Cube, {0, 0.5f, 0}, {0.3f, 0.6f, 1.f, 1.f}));
    // The light moves 1 in x for each 0.8 it falls. The box's top edge at x 0.5 and height 1
    // therefore casts to 0.5 + 1 / 0.8 = 1.75, and the floor point at x 1.1 lies within the
    // shadow.
    list.light.direction = {1.f, -0.8f, 0.f};
    list.camera.LookAt({0.f, 7.f, -4.f}, {0.f, 0.f, 0.f});
    const glm::mat4 viewProj = list.camera.ProjectionMatrix(1.f) * list.camera.ViewMatrix();
    // Projects a world point to its pixel: to clip space, divided by w, then from -1..1 to
    // 0..Size. The y axis is turned over because row 0 of the image is the top. The point must be
    // in view, or the lookup would leave the image.
    auto pixel = [&](const Image& img, glm::vec3 world) {
        glm::vec4 c = viewProj * glm::vec4(world, 1.f);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        return img.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * Size), static_cast<int>((0.5f - ndc.y * 0.5f) * Size));
    };
    // The frame without shadows is the reference for both qualities, so the checks do not depend
    // on absolute brightness.
    list.shadows = Engine::ShadowQuality::Off;
    const Image off = Draw();
    for (Engine::ShadowQuality q : {Engine::ShadowQuality::Low, Engine::ShadowQuality::High}) {
        list.shadows = q;
        const Image on = Draw();
        const int quality = static_cast<int>(q);
        const glm::ivec3 shaded = pixel(on, {1.1f, 0.f, 0.f}), lit = pixel(off, {1.1f, 0.f, 0.f});
        // The shaded point must lose more than a tenth of its brightness.
        EXPECT_LT(shaded.x + shaded.y + shaded.z, (lit.x + lit.y + lit.z) * 9 / 10) << quality;
        // Sunlit surfaces stay as they were: no stripes of self-shadowing on the floor or the box.
        for (glm::vec3 p : {glm::vec3(-1.5f, 0.f, 0.f), glm::vec3(0.f, 0.f, 1.5f), glm::vec3(0.f, 1.f, 0.f),
                            glm::vec3(-0.5f, 0.5f, 0.f)}) {
            // These points are the floor on the sunny side, the floor beside the box, the box's
            // top and its face towards the sun. The differences of all three channels together may
            // reach 6.
            const glm::ivec3 a = pixel(on, p), b = pixel(off, p);
            EXPECT_LE(glm::abs(a.x - b.x) + glm::abs(a.y - b.y) + glm::abs(a.z - b.z), 6) << quality << " at " << p.x << "," << p.y << "," << p.z;
        }
    }
}

// A model drawn whole, its parts' colours in the list's palette, against the same model drawn part by part:
// the same picture, shadow and contact darkening included, in one draw of the mesh program. (The whole
// mesh casts the shadow of a see-through part too, which its opaque parts alone do not: that case is
// compared without shadows.)
TEST_F(RendererTest, AModelDrawnWholeLooksAsItsPartsDrawnOneByOne) {
    Engine::Resources::SetRoot(CINEMA_ASSETS_DIR);
    const Engine::Model* model = Engine::Models::Get("models/popcorn_machine.glb");
    ASSERT_NE(model, nullptr);
    const int parts = static_cast<int>(model->parts.size());
    // With few parts, merging their draws would hardly show in the count.
    ASSERT_GT(parts, 2);
    const MeshInstance box = Instance(PrimitiveKind::Model, {0.2f, 0.75f, 0.f}, glm::vec4(1.f), glm::vec3(1.5f), 30.f);
    struct Case {
        const char* name;
        int seeThrough; // a part drawn on its own among the transparent meshes, or -1
        Engine::ShadowQuality shadows;
    };
    for (const Case& c : {Case{"every part opaque", -1, Engine::ShadowQuality::Low},
                          Case{"one part see-through", 0, Engine::ShadowQuality::Off}}) {
        SCOPED_TRACE(c.name);
        // Gives each part its own colour, so a palette entry used for the wrong part changes the
        // picture. The see-through part also gets an alpha of 0.5.
        auto colourOf = [&](int i) {
            glm::vec4 colour(0.2f + 0.1f * static_cast<float>(i), 1.f - 0.12f * static_cast<float>(i),
                             0.5f + 0.3f * static_cast<float>(i % 2), 1.f);
            if (i == c.seeThrough) colour.w = 0.5f;
            return colour;
        };
        RenderList base = list;
        base.camera.LookAt({0.f, 5.f, -4.f}, {0.f, 0.5f, 0.f});
        base.light.direction = {1.f, -0.8f, 0.3f};
        base.shadows = c.shadows;
        base.opaque.push_back(Instance(PrimitiveKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.f}));
        // The see-through part goes into the shared base, so both lists draw it in the same way
        // and differ only in how the opaque parts are drawn.
        if (c.seeThrough >= 0) {
            MeshInstance part = box;
            part.part = model->parts[static_cast<size_t>(c.seeThrough)];
            part.colour = colourOf(c.seeThrough);
            base.transparent.push_back(part);
        }
        RenderList byParts = base, whole = base;
        for (int i = 0; i < parts; ++i) {
            if (i == c.seeThrough) continue;
            MeshInstance part = box;
            part.part = model->parts[static_cast<size_t>(i)];
            part.colour = colourOf(i);
            byParts.opaque.push_back(part);
        }
        // One instance stands for the whole model: its palette starts at entry 0 of modelColours
        // and has one entry for each part.
        MeshInstance all = box;
        all.part = model->whole;
        all.palette = 0;
        all.parts = parts;
        whole.opaque.push_back(all);
        // The see-through part is not skipped here, because an entry's place in the palette is the
        // part's index; leaving it out would shift the colours after it. Its alpha of 0.5 stands
        // in the entry too.
        for (int i = 0; i < parts; ++i)
            whole.modelColours.push_back(colourOf(i));
        // A few frames each, so that the shadow map's kept casters settle.
        auto settled = [&](const RenderList& frame) {
            Image img;
            for (int i = 0; i < 3; ++i) {
                renderer->Render(frame);
                img.rgba = renderer->ReadPixels(img.width, img.height);
            }
            return img;
        };
        const Image a = settled(byParts);
        // Read before the other list is rendered, since the count is that of the latest frame.
        const int partDraws = renderer->DrawCalls();
        const Image b = settled(whole);
        // With five opaque parts, for example, five draws become one and the total falls by four.
        const int opaqueParts = parts - (c.seeThrough >= 0 ? 1 : 0);
        EXPECT_EQ(renderer->DrawCalls(), partDraws - (opaqueParts - 1)) << "the opaque parts' draws become one";
        // `far` decides the test, `differing` is only reported with a failure, and `modelPixels`
        // shows that there was something to compare.
        int far = 0, differing = 0, modelPixels = 0;
        // Steps pixel by pixel through the bytes and takes the largest difference among red, green
        // and blue; alpha is left out.
        for (size_t p = 0; p + 3 < a.rgba.size(); p += 4) {
            int d = 0;
            for (size_t k = 0; k < 3; ++k)
                d = std::max(d, std::abs(static_cast<int>(a.rgba[p + k]) - static_cast<int>(b.rgba[p + k])));
            differing += d > 0;
            // The parts' contact rims, blended one over the other, round at every layer.
            far += d > 6;
        }
        // `base` also holds the see-through part when there is one, so the pixels counted next are
        // those the opaque parts change.
        const Image floorOnly = settled(base);
        for (size_t p = 0; p + 3 < a.rgba.size(); p += 4)
            modelPixels += a.rgba[p] != floorOnly.rgba[p] || a.rgba[p + 1] != floorOnly.rgba[p + 1];
        // A twentieth of the 160 by 160 frame is 1280 pixels.
        EXPECT_GT(modelPixels, Size * Size / 20) << "the model shows";
        if (c.shadows != Engine::ShadowQuality::Off) {
            // The same list with nothing but the shadows switched off, so a pixel darker by more
            // than 30 over its three channels is in shadow. At least 512 of these are exceeded
            // when the test passes.
            RenderList unshadowed = whole;
            unshadowed.shadows = Engine::ShadowQuality::Off;
            const Image lit = settled(unshadowed);
            int shaded = 0;
            for (size_t p = 0; p + 3 < b.rgba.size(); p += 4)
                shaded += b.rgba[p] + b.rgba[p + 1] + b.rgba[p + 2] + 30 < lit.rgba[p] + lit.rgba[p + 1] + lit.rgba[p + 2];
            EXPECT_GT(shaded, Size * Size / 50) << "the model casts its shadow";
        }
        EXPECT_EQ(far, 0) << differing << " pixels differ";
    }
}

TEST_F(RendererTest, AShadowFollowsItsCasterAfterFramesOfStandingStill) {
    // The shadow map keeps what stood still between frames; a caster that then moves or goes must
    // take its shadow along. While the view stands still, receivers look up the map of the frame before,
    // so the shadow may be a frame late, never more.
    list.opaque.push_back(Instance(PrimitiveKind::Plane, {0, 0, 0}, {0.8f, 0.8f, 0.8f, 1.f}));
    list.opaque.push_back(Instance(PrimitiveKind::Cube, {-1.f, 0.5f, 0}, {0.3f, 0.6f, 1.f, 1.f}, glm::vec3(0.6f)));
    list.light.direction = {1.f, -0.8f, 0.f};
    list.shadows = Engine::ShadowQuality::Low;
    // The matrix is computed anew on each call because the camera moves during the test; one kept
    // from the start would point at the wrong pixel.
    auto brightness = [&](const Image& img, glm::vec3 world) {
        const glm::mat4 viewProj = list.camera.ProjectionMatrix(1.f) * list.camera.ViewMatrix();
        glm::vec4 c = viewProj * glm::vec4(world, 1.f);
        glm::vec2 ndc = glm::vec2(c) / c.w;
        glm::ivec3 p = img.At(static_cast<int>((ndc.x * 0.5f + 0.5f) * Size),
                              static_cast<int>((0.5f - ndc.y * 0.5f) * Size));
        return p.x + p.y + p.z;
    };
    // For a 0.6 wide cube centred at height 0.5, light falling 0.8 for each 1 in x gives a shadow
    // from x -1.05 to 0.3 with the cube at -1, and from 0.55 to 1.9 with it at 0.6. Each point
    // thus lies in one of the shadows and outside the other.
    const glm::vec3 behindA(-0.3f, 0.f, 0.f), behindB(1.3f, 0.f, 0.f); // in the shadow of a cube at -1, 0.6
    for (const bool viewMoves : {false, true}) {
        SCOPED_TRACE(viewMoves ? "the view moves with the caster" : "the view stands still");
        list.opaque.resize(2);
        list.opaque[1].model[3].x = -1.f;
        list.camera.LookAt({0.f, 7.f, -4.f}, {0.f, 0.f, 0.f});
        Image img;
        // Three unchanged frames give the renderer time to settle on its kept shadow map before
        // the caster moves.
        for (int frame = 0; frame < 3; ++frame)
            img = Draw();
        // The point the shadow has not reached yet is the measure of full light for the rest of
        // this pass.
        const int shaded = brightness(img, behindA), lit = brightness(img, behindB);
        ASSERT_LT(shaded, lit * 9 / 10);
        // The caster jumps while the floor stays, so anything kept for the caster is now out of
        // date.
        list.opaque[1].model[3].x = 0.6f;
        if (viewMoves) {
            // A pan or a cut: the frame shows nothing of the view before.
            list.camera.LookAt({0.2f, 7.f, -4.f}, {0.2f, 0.f, 0.f});
        } else {
            // Uses up the one frame by which the shadow may be late. The moving view gets no such
            // frame and must be right at once.
            Draw();
        }
        img = Draw();
        // Back to at least 95 percent of full light, which leaves room for small differences in
        // filtering and contact darkening.
        EXPECT_GT(brightness(img, behindA), lit * 95 / 100) << "the old shadow is gone";
        EXPECT_LT(brightness(img, behindB), lit * 9 / 10) << "the new one is there";
        // Lets the map settle again with the caster in its new place, so the removal that follows
        // starts from a kept shadow.
        for (int frame = 0; frame < 2; ++frame)
            img = Draw();
        list.opaque.pop_back();
        // The allowed late frame; the one after it is the frame that counts.
        Draw();
        img = Draw();
        EXPECT_GT(brightness(img, behindB), lit * 95 / 100) << "no shadow without its caster";
    }
}

TEST_F(RendererTest, LookingUpTheShadowMapOnlyWhereShadowsFallGivesTheSameFrame) {
    // A floor slab with a carpet on it, and things standing on both, some in each other's shadow. The
    // second frame, after the sphere moved, looks up the first frame's map with the sphere where it was.
    list.opaque.push_back(
        Instance(PrimitiveKind::Cube, {0, -0.05f, 0}, {0.9f, 0.9f, 0.85f, 1.f}, {8.f, 0.1f, 8.f}));
    list.opaque.push_back(
        Instance(PrimitiveKind::Cube, {0.5f, 0.01f, 0}, {0.9f, 0.5f, 0.5f, 1.f}, {1.2f, 0.02f, 6.f}));
    list.opaque.push_back(
        Instance(PrimitiveKind::Cube, {-1.f, 0.6f, 0.5f}, {0.3f, 0.6f, 1.f, 1.f}, {0.3f, 1.2f, 3.f}));
    list.opaque.push_back(
        Instance(PrimitiveKind::Cube, {1.f, 0.3f, -1.f}, {1.f, 0.6f, 0.2f, 1.f}, glm::vec3(0.6f), 25.f));
    list.opaque.push_back(
        Instance(PrimitiveKind::Sphere, {-0.4f, 0.3f, -1.2f}, {0.2f, 0.8f, 0.3f, 1.f}, glm::vec3(0.6f)));
    list.opaque.push_back(
        Instance(PrimitiveKind::Capsule, {0.5f, 0.5f, 1.f}, {0.8f, 0.2f, 0.6f, 1.f}, glm::vec3(0.3f)));
    list.camera.LookAt({0.f, 6.f, -4.f}, {0.f, 0.f, 0.f});
    list.shadows = Engine::ShadowQuality::Off;
    // Drawn by the shared renderer and used below only to tell whether shadows appear at all.
    const Image off = Draw();
    for (Engine::ShadowQuality q : {Engine::ShadowQuality::Low, Engine::ShadowQuality::High}) {
        list.shadows = q;
        Image frames[2];
        for (bool reach : {false, true}) {
            // A new renderer for each setting starts with no kept shadow map, so the two runs go
            // through the same two frames and differ in shadowReach alone.
            Renderer r;
            RendererOptions options;
            options.shadowReach = reach;
            std::string error;
            std::vector<std::string> warnings;
            ASSERT_TRUE(r.Init(options, error, warnings)) << error;
            r.Render(list);
            RenderList moved = list;
            // Index 4 is the sphere, the fifth instance added above; it goes from x -0.4 to 0.8.
            moved.opaque[4].model[3].x += 1.2f;
            r.Render(moved);
            Image& img = frames[reach ? 1 : 0];
            img.rgba = r.ReadPixels(img.width, img.height);
        }
        ASSERT_EQ(frames[1].width, Size);
        int differing = 0, shaded = 0;
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x) {
                const glm::ivec3 d = glm::abs(frames[1].At(x, y) - frames[0].At(x, y));
                // A pixel counts as different when one of its channels is off by more than 2.
                differing += std::max({d.x, d.y, d.z}) > 2;
                shaded += frames[1].At(x, y).x < off.At(x, y).x - 20;
            }
        // Ties between faces that meet may fall the other way now and then.
        EXPECT_LE(differing, Size / 16) << static_cast<int>(q);
        // Two frames without shadows would agree too, so more than 256 pixels must be clearly
        // darker than in the frame drawn with shadows off.
        EXPECT_GT(shaded, Size * Size / 100) << "shadows are there";
    }
}

TEST_F(RendererTest, DrawingStraightIntoTheWindowGivesTheSameFrame) {
    // Opaque and see-through meshes and a UI rectangle are all present, so each of these kinds of
    // drawing is compared on both targets.
    list.opaque.push_back(Instance(PrimitiveKind::Plane, {0, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 1.f}));
    list.opaque.push_back(Instance(PrimitiveKind::Sphere, {0, 0, 0}, {1.f, 0.5f, 0.2f, 1.f}));
    list.transparent.push_back(Instance(PrimitiveKind::Cube, {0.6f, 0, -1}, {0.f, 0.f, 1.f, 0.5f}));
    list.ui.elements.push_back(UiRect{{10.f, 10.f}, {40.f, 20.f}, glm::vec4(1.f, 0.f, 0.f, 1.f), 4.f});
    Image frames[2];
    for (bool direct : {false, true}) {
        Renderer r;
        RendererOptions options;
        // Zero samples in both runs leaves `direct` as the only difference between them.
        options.samples = 0;
        options.direct = direct;
        std::string error;
        std::vector<std::string> warnings;
        ASSERT_TRUE(r.Init(options, error, warnings)) << error;
        r.Render(list);
        // If the renderer fell back to its own target, the test would compare one path with
        // itself.
        ASSERT_EQ(r.DrawsToWindow(), direct) << "the test window has a depth buffer";
        Image& img = frames[direct ? 1 : 0];
        img.rgba = r.ReadPixels(img.width, img.height);
    }
    // Checks that an image was really read before its pixels are used.
    ASSERT_EQ(frames[1].width, Size);
    // The same but for a tie now and then on an edge, where the two targets' rows run the other way.
    int differing = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            differing += frames[1].At(x, y) != frames[0].At(x, y);
    EXPECT_LE(differing, Size / 16);
    // An empty picture from both paths would also pass the comparison.
    EXPECT_NE(frames[1].At(Size / 2, Size / 2), glm::ivec3(0));
}

TEST_F(RendererTest, DrawsUiRectsTopDownWithRoundedCorners) {
    // The corner's circle has its centre at (16, 16). Pixel (1, 1) is about 21 away from it and
    // outside the radius of 16, while (16, 1) is about 15 away and still filled.
    list.ui.elements.push_back(UiRect{{0.f, 0.f}, {80.f, 40.f}, {1.f, 1.f, 0.f, 1.f}, 16.f});
    Image img = Draw();
    EXPECT_EQ(img.At(40, 20), glm::ivec3(255, 255, 0)); // row 0 of the image is the top
    EXPECT_EQ(img.At(40, Size - 20), glm::ivec3(0));
    EXPECT_EQ(img.At(1, 1), glm::ivec3(0)); // cut off by the corner radius
    EXPECT_EQ(img.At(16, 1), glm::ivec3(255, 255, 0));
}

TEST_F(RendererTest, ScalesTheCanvasFromItsReferenceSize) {
    // A canvas of 320 units on a window of 160 pixels halves all sizes, so the circle's centre at
    // 160 units lands on pixel 80. The samples at 17 and 23 pixels lie on either side of its edge.
    list.ui.referenceSize = {Size * 2.f, Size * 2.f};
    list.ui.elements.push_back(UiCircle{{Size * 1.f, Size * 1.f}, 40.f, {0.f, 1.f, 1.f, 1.f}, 0.f});
    Image img = Draw();
    EXPECT_EQ(img.At(Size / 2, Size / 2), glm::ivec3(0, 255, 255));
    EXPECT_EQ(img.At(Size / 2 + 17, Size / 2), glm::ivec3(0, 255, 255));
    EXPECT_EQ(img.At(Size / 2 + 23, Size / 2), glm::ivec3(0)); // radius 40 canvas units = 20 pixels
}

TEST_F(RendererTest, DrawsTextAndWorldLabelsWhenTheFontIsThere) {
    if (!renderer->Fonts().Loaded()) GTEST_SKIP() << "font " << FontAtlas::DefaultRegularPath() << " missing";
    // The text box covers the top 40 rows, while the label sits at the world origin, which
    // projects to the middle row 80. The two counts below look at separate bands of rows, so
    // neither text can stand in for the other.
    list.ui.elements.push_back(UiText{{0.f, 0.f},
                                      {Size * 1.f, 40.f},
                                      Engine::ParseRichText("<b>MMM</b>", Engine::Color::White()),
                                      32.f,
                                      HAlign::Center,
                                      VAlign::Middle});
    list.labels.push_back({{0.f, 0.f, 0.f},
                           Engine::ParseRichText("<color=#FF00FF>WWW</color>", Engine::Color::White()),
                           24.f,
                           glm::vec4(0.f)});
    Image img = Draw();
    int white = 0, magenta = 0;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            glm::ivec3 p = img.At(x, y);
            // Counts fully covered pixels only; the softened edges of the letters are not pure
            // white.
            if (y < 40 && p == glm::ivec3(255)) ++white;
            // The wider limits accept pixels that are almost magenta.
            if (y > 60 && y < 100 && p.x > 200 && p.y < 40 && p.z > 200) ++magenta;
        }
    EXPECT_GT(white, 60);
    EXPECT_GT(magenta, 40);
}

TEST_F(RendererTest, AnimatesVideoScreensAndParticles) {
    list.videos.push_back({glm::scale(glm::mat4(1.f), glm::vec3(3.f)), 0.f, 1, 1.f});
    Image first = Draw();
    // Only the time changes, so a difference between the two images is the animation itself.
    list.videos[0].time = 1.5f;
    Image later = Draw();
    std::set<int> colours;
    // Takes 15 samples along the middle row and packs red and green into one number, so that the
    // set counts distinct colours; blue is left out.
    for (int x = 50; x < 110; x += 4)
        colours.insert(first.At(x, Size / 2).x * 65536 + first.At(x, Size / 2).y * 256);
    EXPECT_GT(colours.size(), 3u); // a picture, not a flat fill
    EXPECT_NE(first.rgba, later.rgba);

    // The screen is removed so that the particle stands alone on black.
    list.videos.clear();
    list.particles.push_back({{0.f, 0.f, 0.f}, 0.5f, {1.f, 1.f, 1.f, 1.f}});
    Image dot = Draw();
    EXPECT_GT(dot.At(Size / 2, Size / 2).x, 200);
    // A half unit at distance 5 covers about 14 pixels, so 30 pixels from the centre is clear of
    // the particle.
    EXPECT_EQ(dot.At(Size / 2 + 30, Size / 2), glm::ivec3(0));
}

TEST_F(RendererTest, RunsImGuiCallbacksOnTopOfTheFrameWhileOneShowsSomething) {
    // Local to the test, so it is gone before the suite closes the window whose context it uses.
    ImGuiLayer gui;
    std::string error;
    ASSERT_TRUE(gui.Init(window->Handle(), window->GlContext(), "", error)) << error;
    int calls = 0, idleCalls = 0;
    bool shows = true;
    // Each entry has a number, a question whether it has something to show, and the drawing
    // itself. The first follows `shows`, which the test switches off later; the second always
    // declines, so its drawing must not run.
    std::vector<ImGuiLayer::Entry> draws{{1, [&] { return shows; },
                                          [&] {
                                              ++calls;
                                              ImGui::SetNextWindowPos({0, 0});
                                              ImGui::SetNextWindowSize({100, 100});
                                              ImGui::SetNextWindowBgAlpha(1.f);
                                              ImGui::Begin("Debug");
                                              ImGui::Text("rows");
                                              ImGui::End();
                                          }},
                                         {2, [] { return false; }, [&] { ++idleCalls; }}};
    auto frame = [&] {
        // The layer draws over the finished frame, so the order is render, then ImGui, then
        // reading the pixels.
        renderer->Render(list);
        gui.Render(draws);
        Image img;
        img.rgba = renderer->ReadPixels(img.width, img.height);
        return img;
    };
    Image img = frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(idleCalls, 0);
    // The window covers pixels 0 to 100 in both directions and is opaque, so (50, 60) shows it and
    // (140, 140) still shows the clear colour.
    EXPECT_NE(img.At(50, 60), glm::ivec3(0));
    EXPECT_EQ(img.At(140, 140), glm::ivec3(0));
    // Nothing to show: no ImGui frame, and the renderer's frame stays as it was drawn.
    shows = false;
    img = frame();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(img.At(50, 60), glm::ivec3(0));
    // An empty list must be accepted and must not call the earlier callbacks again.
    gui.Render({});
    EXPECT_EQ(calls, 1);
}

} // namespace
