/*
 * Fills the render list for one frame from the scene's current objects. The caller sets
 * list.viewport first; most results are appended to what the list already holds. The camera is
 * read early because label sizes and occlusion are measured from its position, and all renderers
 * are gone through before the labels because their opaque shapes are what can hide one. UI comes
 * last, with its rectangles flipped from a bottom-left to a top-left origin.
 */
#include "app/scene/SceneCollector.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/scene/LabelOcclusion.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIParticles.h"
#include "engine/video/VideoPlayer.h"

namespace App {

namespace {

glm::vec4 ToVec(const Engine::Color& c) { return {c.r, c.g, c.b, c.a}; }

PrimitiveKind KindOf(Engine::PrimitiveShape s) {
    switch (s) {
    case Engine::PrimitiveShape::Cube: return PrimitiveKind::Cube;
    case Engine::PrimitiveShape::Sphere: return PrimitiveKind::Sphere;
    case Engine::PrimitiveShape::Capsule: return PrimitiveKind::Capsule;
    case Engine::PrimitiveShape::Cylinder: return PrimitiveKind::Cylinder;
    case Engine::PrimitiveShape::Cone: return PrimitiveKind::Cone;
    case Engine::PrimitiveShape::Plane: return PrimitiveKind::Plane;
    case Engine::PrimitiveShape::Quad: return PrimitiveKind::Quad;
    }
    // Reached only by a value outside the enum, which is then drawn as a cube.
    return PrimitiveKind::Cube;
}

// Scale that turns the renderer's unit primitive into a shape of `size` (see RenderList.h for the units).
glm::vec3 UnitScale(Engine::PrimitiveShape s, const glm::vec3& size) {
    // The factors undo the size of the unit shapes: capsule and cylinder are two high, so a height
    // of 3 scales by 1.5; the plane is ten wide, so a width of 5 scales by 0.5. Plane and quad are
    // flat and keep 1 on the axis they have no extent in.
    switch (s) {
    case Engine::PrimitiveShape::Capsule:
    case Engine::PrimitiveShape::Cylinder: return {size.x, size.y * 0.5f, size.z};
    case Engine::PrimitiveShape::Plane: return {size.x * 0.1f, 1.f, size.z * 0.1f};
    case Engine::PrimitiveShape::Quad: return {size.x, size.y, 1.f};
    default: return size;
    }
}

glm::mat4 ModelOf(const Engine::Renderer& r) {
    const glm::mat4 world = r.GetTransform().LocalToWorldMatrix();
    // Applied from right to left: the shape is sized, moved by the offset, then placed in the
    // world. The offset is therefore in the object's own units and isn't multiplied by `size`.
    return world * glm::translate(glm::mat4(1.f), r.offset) * glm::scale(glm::mat4(1.f), UnitScale(r.shape, r.size));
}

// A model fills the box a cube of the renderer's size would: part i in material i's colour (the last
// material's when there are fewer) times its own. Its opaque parts are drawn together as its whole mesh,
// which also casts its shadow; a see-through part is drawn on its own among the transparent meshes.
void CollectModel(const Engine::Renderer& r, const Engine::Model& model, RenderList& list,
                  LabelOcclusion& occlusion) {
    const glm::mat4 world = r.GetTransform().LocalToWorldMatrix();
    // Takes `size` unchanged, without UnitScale, because the model is fitted to a cube's box
    // whatever r.shape says.
    const glm::mat4 box =
        world * glm::translate(glm::mat4(1.f), r.offset) * glm::scale(glm::mat4(1.f), r.size);
    // Has to run before `materials` is read: with an empty list, size() - 1 below would wrap
    // around and index past the end.
    r.GetMaterial(); // makes the default material from `color` when none were given
    const std::vector<Engine::Material>& materials = r.materials;
    // Index of this model's first colour. With 10 colours in the list and 3 parts, the model uses
    // 10 to 12 and passes on 10 and the count 3.
    const int palette = static_cast<int>(list.modelColours.size());
    bool occludes = false;
    for (size_t i = 0; i < model.parts.size(); ++i) {
        const Engine::ModelPart& part = Engine::Models::Part(model.parts[i]);
        // With two materials and four parts, the parts take materials 0, 1, 1 and 1.
        const Engine::Color tint = materials[std::min(i, materials.size() - 1)].MainColor();
        const glm::vec4 c = ToVec(part.color) * ToVec(tint);
        list.modelColours.push_back(c);
        // Alphas multiply, so a part of 0.5 under a material of 0.5 is drawn at 0.25. A part at 0
        // is not drawn here, yet keeps its colour entry so that part i stays at palette + i.
        if (c.w > 0.f && c.w < 1.f) list.transparent.push_back({PrimitiveKind::Model, box, c, model.parts[i]});
        occludes = occludes || c.w >= 1.f;
    }
    // Without an opaque part no whole mesh is drawn, and the transparent parts carry their own
    // colour, so the entries added above are taken back.
    if (!occludes) {
        list.modelColours.resize(static_cast<size_t>(palette));
        return;
    }
    // White, as the colours of the parts come from the palette range given at the end.
    list.opaque.push_back(
        {PrimitiveKind::Model, box, glm::vec4(1.f), model.whole, palette, static_cast<int>(model.parts.size())});
    // The whole box counts as solid, including where see-through parts or gaps are.
    occlusion.Add(r.GetSceneObject(), PrimitiveKind::Model, box);
}

HAlign HorizontalOf(Engine::TextAlignment a) {
    const float x = Engine::AlignmentPoint(a).x;
    // The quarter marks split the 0 to 1 range, so left, centre and right are told apart without
    // comparing floats for equality.
    return x < 0.25f ? HAlign::Left : x > 0.75f ? HAlign::Right : HAlign::Center;
}

VAlign VerticalOf(Engine::TextAlignment a) {
    const float y = Engine::AlignmentPoint(a).y; // 1 = top
    return y > 0.75f ? VAlign::Top : y < 0.25f ? VAlign::Bottom : VAlign::Middle;
}

void CollectUi(const Engine::Scene& scene, RenderList& list) {
    auto* layout = scene.FindSystem<Engine::CanvasLayout>();
    // A scene without a canvas layout adds no elements and leaves the list's reference size as it
    // was.
    if (!layout) return;
    // Needed to flip y: in a window 960 high, a rectangle 50 high at y 100 has its top edge at 960
    // - 100 - 50 = 810.
    const float height = static_cast<float>(list.viewport.y);
    list.ui.referenceSize = glm::vec2(0.f); // the layout already works in window pixels
    for (const Engine::UiDrawItem& item : layout->DrawList()) {
        const Engine::Graphic* g = item.graphic.Get();
        // The draw list holds handles, so a graphic may be gone, disabled or about to be destroyed
        // by the time it is read.
        if (!g || !g->IsActiveAndEnabled() || g->DestroyRequested()) continue;
        // Engine UI rectangles have their origin at the bottom-left; the renderer's at the top-left.
        const glm::vec2 topLeft(item.rect.min.x, height - item.rect.min.y - item.rect.size.y);
        if (auto* image = dynamic_cast<const Engine::Image*>(g)) {
            if (image->color.a <= 0.f) continue;
            if (image->shape == Engine::ImageShape::Circle) {
                // The circle is centred in the rectangle and fits its shorter side: 200 by 100
                // gives a radius of 50.
                list.ui.elements.push_back(UiCircle{topLeft + item.rect.size * 0.5f,
                                                    std::min(item.rect.size.x, item.rect.size.y) * 0.5f,
                                                    ToVec(image->color), 0.f});
            } else {
                // The smaller of the two scales, so that uneven scaling doesn't enlarge the
                // corners beyond the tighter axis.
                const float radius = image->shape == Engine::ImageShape::RoundedRectangle
                                         ? image->cornerRadius * std::min(item.unitScale.x, item.unitScale.y)
                                         : 0.f;
                list.ui.elements.push_back(UiRect{topLeft, item.rect.size, ToVec(image->color), radius});
            }
        } else if (auto* text = dynamic_cast<const Engine::Text*>(g)) {
            if (text->text.empty() || text->color.a <= 0.f) continue;
            UiText t;
            t.position = topLeft;
            t.size = item.rect.size;
            t.runs = text->Runs();
            t.fontSize = text->fontSize * item.unitScale.y;
            t.hAlign = HorizontalOf(text->alignment);
            t.vAlign = VerticalOf(text->alignment);
            list.ui.elements.push_back(std::move(t));
        }
    }
}

// Particles of UI effects as small squares over the screen, after the rest of the UI.
void CollectUiParticles(const Engine::Scene& scene, RenderList& list) {
    const float height = static_cast<float>(list.viewport.y);
    for (const Engine::UIParticles* ui : scene.FindObjectsOfType<Engine::UIParticles>()) {
        const auto* ps = ui->GetSceneObject().GetComponent<Engine::ParticleSystem>();
        if (!ps || !ps->IsActiveAndEnabled()) continue;
        const auto* canvas = ui->GetSceneObject().GetComponentInParent<Engine::Canvas>();
        // Pixels per particle unit: 100 on a canvas scaled by 1.5 gives 150, so a particle 0.2 to
        // the right of the origin is drawn 30 pixels to the right.
        const float scale = ui->pixelsPerUnit * (canvas ? canvas->ScaleFactor() : 1.f);
        const Engine::Vec3 origin = ui->GetTransform().Position();
        for (const Engine::Particle& p : ps->Particles()) {
            // Only the distance from the origin is scaled; the origin itself is already in window
            // pixels.
            const Engine::Vec3 offset = (p.position - origin) * scale;
            const float side = p.size * scale;
            const glm::vec2 centre(origin.x + offset.x, height - (origin.y + offset.y));
            list.ui.elements.push_back(
                UiRect{centre - glm::vec2(side * 0.5f), glm::vec2(side), ToVec(p.Current(ps->fadeOut)), 0.f});
        }
    }
}

} // namespace

void CollectScene(const Engine::Scene& scene, RenderList& list) {
    const Engine::Camera* camera = Engine::Camera::Main();
    // Without a main camera, the view and clear colour already in the list stay, and labels are
    // measured from that position.
    if (camera) {
        const Engine::Transform& t = camera->GetTransform();
        list.camera.position = t.Position();
        list.camera.rotation = t.Rotation();
        list.camera.fieldOfView = camera->fieldOfView;
        list.camera.nearClip = camera->nearClipPlane;
        list.camera.farClip = camera->farClipPlane;
        list.camera.useMatrices = camera->orthographic;
        // The matrices are filled only for an orthographic camera, and useMatrices tells the
        // renderer whether to read them.
        if (camera->orthographic) {
            list.camera.view = camera->ViewMatrix();
            list.camera.projection = camera->ProjectionMatrix();
        }
        list.clearColour = ToVec(camera->backgroundColor);
    }
    if (const Engine::Light* light = Engine::Light::Main(scene)) {
        list.light.direction = light->Direction();
        list.light.colour = glm::vec3(light->color.r, light->color.g, light->color.b);
        list.light.intensity = light->intensity * 0.55f;
    }

    for (const Engine::VideoPlayer* video : scene.FindObjectsOfType<Engine::VideoPlayer>()) {
        const auto* screen = video->GetSceneObject().GetComponent<Engine::Renderer>();
        // A video needs a renderer on its own object to be shown on; one that isn't playing is
        // left to the renderer loop below, which draws the surface normally.
        if (!screen || !screen->Enabled() || !video->IsPlaying()) continue;
        // The name's hash is reduced to 0 to 96, so objects of the same name get the same number.
        list.videos.push_back(VideoScreen{ModelOf(*screen), static_cast<float>(video->Time()),
                                          static_cast<int>(std::hash<std::string>{}(video->GetSceneObject().Name()) % 97),
                                          screen->GetMaterial().Alpha()});
    }
    LabelOcclusion occlusion;
    for (const Engine::Renderer* r : scene.FindObjectsOfType<Engine::Renderer>()) {
        // A playing video shows on its renderer's surface instead of the surface's own colour.
        if (auto* video = r->GetSceneObject().GetComponent<Engine::VideoPlayer>(); video && video->IsPlaying()) continue;
        if (!r->model.empty()) {
            // A model name that can't be resolved falls through, and the object is drawn as its
            // plain shape.
            if (const Engine::Model* model = Engine::Models::Get(r->model)) {
                CollectModel(*r, *model, list, occlusion);
                continue;
            }
        }
        const Engine::Color c = r->GetMaterial().MainColor();
        // Alpha decides the list: 0 or less draws nothing, below 1 goes to the transparent meshes,
        // 1 and above to the opaque ones. Only the last kind can hide labels.
        if (c.a <= 0.f) continue;
        MeshInstance m{KindOf(r->shape), ModelOf(*r), ToVec(c)};
        (c.a < 1.f ? list.transparent : list.opaque).push_back(m);
        if (c.a >= 1.f) occlusion.Add(r->GetSceneObject(), m.kind, m.model);
    }
    for (const Engine::ParticleSystem* ps : scene.FindObjectsOfType<Engine::ParticleSystem>()) {
        if (ps->GetSceneObject().GetComponent<Engine::UIParticles>()) continue; // drawn with the UI
        for (const Engine::Particle& p : ps->Particles())
            list.particles.push_back(Particle{p.position, p.size, ToVec(p.Current(ps->fadeOut))});
    }

    const glm::vec3 eye = list.camera.position;
    // Pixels that one unit covers at distance 1. A viewport 960 high with a field of view of 60
    // degrees gives about 831, so a label of size 0.5 at distance 10 becomes about 42 pixels.
    const float focal = static_cast<float>(list.viewport.y) /
                        (2.f * std::tan(glm::radians(list.camera.fieldOfView) * 0.5f));
    for (const Engine::TextLabel* label : scene.FindObjectsOfType<Engine::TextLabel>()) {
        // Relies on the renderer loop being done: a shape added later could not hide this label.
        if (label->text.empty() || occlusion.Hides(eye, label->GetSceneObject())) continue;
        WorldLabel w;
        w.position = label->GetTransform().Position();
        w.runs = label->Runs();
        // A size in pixels is the same at any distance; otherwise it shrinks with distance. The
        // 0.1 floor avoids dividing by zero when the label is at the eye.
        if (label->sizeMode == Engine::TextLabelSizeMode::Pixels) w.pixelSize = label->size;
        else w.pixelSize = label->size * focal / std::max(0.1f, glm::length(w.position - eye));
        list.labels.push_back(std::move(w));
    }
    CollectUi(scene, list);
    CollectUiParticles(scene, list);
}

} // namespace App
