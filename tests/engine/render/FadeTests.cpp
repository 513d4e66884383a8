/*
 * Runs alpha fades on a material and an image by stepping the scene in fixed frames, then reads
 * the colour midway and after the end. Each fade gets more frames than its duration needs, so its
 * end does not hang on rounding. Two cases remove something during the fade: a material fade
 * outlives its renderer, while an image fade must end without its image.
 */
#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Fades.h"
#include "engine/ui/Image.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.f / 50.f;

TEST(Fades, MaterialAlphaReachesTheTargetOverTheDuration) {
    Scene scene;
    auto& room = scene.CreateObject("Room");
    auto& r = room.AddComponent<MeshRenderer>();
    r.color = {1, 1, 1, 1};
    // A Material is a handle to shared state: the colour set through m is the one the renderer's
    // material fades.
    Material m = r.GetMaterial();
    m.SetColor("_BaseColor", {0.5f, 0.5f, 0.5f, 1.f});
    Tween t = Tweens::Fade(r.GetMaterial(), room, 0.2f, 1.f).SetEase(Ease::Linear);
    for (int i = 0; i < 25; ++i)
        scene.Step(kFrame);
    // 25 frames of 0.02 s are half the duration, so alpha is halfway from 1 to 0.2.
    EXPECT_NEAR(r.GetMaterial().GetColor("_BaseColor").a, 0.6f, 1e-4) << "the main colour fades";
    EXPECT_FLOAT_EQ(r.GetMaterial().GetColor("_Color").a, 1.f);
    EXPECT_TRUE(r.IsTransparent());
    for (int i = 0; i < 30; ++i)
        scene.Step(kFrame);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(r.GetMaterial().Alpha(), 0.2f);
}

TEST(Fades, MaterialFadeSurvivesTheRendererDroppingIt) {
    Scene scene;
    auto& room = scene.CreateObject("Room");
    auto& r = room.AddComponent<MeshRenderer>();
    const Material dropped = r.GetMaterial();
    // The fade is tied to room, not to the renderer, so it goes on when the renderer is destroyed
    // below.
    Tweens::Fade(r.GetMaterial(), room, 0.f, 1.f);
    r.SetMaterials({Material(Color{1, 0, 0, 1})});
    scene.Destroy(r);
    for (int i = 0; i < 60; ++i)
        scene.Step(kFrame);
    EXPECT_FLOAT_EQ(dropped.Alpha(), 0.f) << "the tween kept its material alive to the end";
    EXPECT_FALSE(Tweens::IsTweening(room));
}

TEST(Fades, ImageAlphaFadesAndStopsWithTheImage) {
    Scene scene;
    auto& panel = scene.CreateObject("Fade");
    auto& image = panel.AddComponent<Image>();
    image.color = {0, 0, 0, 0};
    Tween t = Tweens::Fade(image, 1.f, 0.5f).SetEase(Ease::Linear);
    for (int i = 0; i < 10; ++i)
        scene.Step(kFrame);
    // 10 frames make 0.2 s of 0.5 s, so a linear fade from 0 to 1 stands at 0.4.
    EXPECT_NEAR(image.color.a, 0.4f, 1e-4);
    for (int i = 0; i < 20; ++i)
        scene.Step(kFrame);
    EXPECT_FLOAT_EQ(image.color.a, 1.f);
    EXPECT_FALSE(t.IsActive());

    Tween late = Tweens::Fade(image, 0.f, 0.5f);
    // Only the component goes; panel stays alive and can still be asked for its image at the end.
    scene.Destroy(image);
    for (int i = 0; i < 40; ++i)
        scene.Step(kFrame); // outlives the image, writing nothing
    EXPECT_FALSE(late.IsActive());
    EXPECT_EQ(panel.GetComponent<Image>(), nullptr);
}

} // namespace
