#pragma once
// A plain description of one frame for the renderer. It holds no scene types, so whatever builds the
// frame (the engine's scene, the renderer's warm-up, a test) only has to fill these vectors.
//
// World axes: x right, y up, z forward, left-handed (as in the authored scenes); the camera looks along
// its local +z. UI coordinates: pixels of the canvas, origin top-left, y down.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/RenderSettings.h"
#include "engine/ui/RichText.h"

#include <string>
#include <variant>
#include <vector>

namespace App {

// Unit-sized primitives, centred on their origin unless stated:
// Cube 1x1x1; Sphere diameter 1; Capsule radius 0.5, height 2 (along y); Cylinder radius 0.5, height 2;
// Cone radius 0.5, height 1, base at y = -0.5; Plane 10x10 in XZ, facing +y; Quad 1x1 in XY, facing -z.
// Model is a loaded model or one of its parts (MeshInstance::part), which lies within the unit cube.
enum class PrimitiveKind { Cube, Sphere, Capsule, Cylinder, Cone, Plane, Quad, Model };
inline constexpr int PrimitiveKindCount = 7; // the built-in shapes, before Model

struct RenderCamera {
    glm::vec3 position{0.f, 10.f, -10.f};
    glm::quat rotation{1.f, 0.f, 0.f, 0.f}; // w, x, y, z
    float fieldOfView = 60.f;               // vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.f;
    // When set, these replace the matrices derived from the fields above.
    bool useMatrices = false;
    glm::mat4 view{1.f};
    glm::mat4 projection{1.f};

    // Points the camera from `eye` at `target` (up is +y).
    void LookAt(const glm::vec3& eye, const glm::vec3& target);
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
};

struct DirectionalLight {
    glm::vec3 direction{0.3f, -1.f, 0.5f}; // the way the light travels
    glm::vec3 colour{1.f, 0.97f, 0.92f};
    float intensity = 0.55f;
};

struct MeshInstance {
    PrimitiveKind kind = PrimitiveKind::Cube;
    glm::mat4 model{1.f};
    glm::vec4 colour{1.f};
    int part = -1; // Engine::Models::Part identifier, for kind Model
    // For a model drawn whole (`part` its Model::whole): its parts' colours are `parts` entries of
    // RenderList::modelColours from `palette` on, in the order of Model::parts, and `colour` is unused.
    // A part whose colour is not opaque is left out of the draw (it goes to `transparent` on its own).
    int palette = -1;
    int parts = 0;
};

struct Particle {
    glm::vec3 position{0.f};
    float size = 0.1f; // world units
    glm::vec4 colour{1.f};
};

// A video surface: the unit quad under `model`, showing an animated procedural frame at `time` seconds.
// `seed` varies the pattern between clips.
struct VideoScreen {
    glm::mat4 model{1.f};
    float time = 0.f;
    int seed = 0;
    float alpha = 1.f;
};

// Text drawn at a world position, facing the camera at a constant pixel size so it stays readable.
struct WorldLabel {
    glm::vec3 position{0.f};
    std::vector<Engine::TextRun> runs; // styled text, in order (Engine::ParseRichText)
    float pixelSize = 28.f;
    glm::vec4 outline{0.f, 0.f, 0.f, 0.55f}; // alpha 0 draws none
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct UiRect {
    glm::vec2 position{0.f}; // top-left
    glm::vec2 size{0.f};
    glm::vec4 colour{1.f};
    float cornerRadius = 0.f;
};

struct UiCircle {
    glm::vec2 center{0.f};
    float radius = 10.f;
    glm::vec4 colour{1.f};
    float ringWidth = 0.f; // 0 fills the disc
};

// Text laid out inside a box; lines break at '\n'.
struct UiText {
    glm::vec2 position{0.f}; // top-left of the box
    glm::vec2 size{0.f};
    std::vector<Engine::TextRun> runs; // styled text, in order (Engine::ParseRichText)
    float fontSize = 32.f;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    glm::vec4 outline{0.f}; // alpha 0 draws none
};

using UiElement = std::variant<UiRect, UiCircle, UiText>;

// When referenceSize is set, UI coordinates are canvas units: the canvas covers the window and is
// window / scale units large, the scale blending the width and height ratios to the reference size
// (0 = match width, 1 = match height). Without it, UI coordinates are window pixels.
struct UiCanvas {
    glm::vec2 referenceSize{0.f};
    float matchWidthOrHeight = 0.5f;
    std::vector<UiElement> elements; // drawn in order, later ones on top
};

struct RenderList {
    // Filled by the runner before the frame is collected: the drawable size in pixels.
    glm::ivec2 viewport{540, 960};

    RenderCamera camera;
    DirectionalLight light;
    glm::vec3 ambient{0.52f, 0.54f, 0.6f};
    glm::vec4 clearColour{0.55f, 0.78f, 0.95f, 1.f};

    // The sun's shadow: opaque meshes cast it onto everything. It covers the seen floor and what stands
    // on it up to `shadowCasterHeight`, as far as `shadowDistance` from the camera; casters up to
    // `shadowReach` towards the sun from there still count. `shadowStrength` is the share of sunlight
    // a fully shaded point loses. Meshes whose top stays below `shadowFloorTop` lie on the floor and
    // cast nothing.
    Engine::ShadowQuality shadows = Engine::RenderSettings::DefaultShadows;
    float shadowCasterHeight = 4.f;
    float shadowDistance = 60.f;
    float shadowReach = 30.f;
    float shadowStrength = 0.75f;
    float shadowFloorTop = 0.05f;
    // Darkening where meshes reaching down to `contactShadowReach` stand on the floor: at most
    // `contactShadowStrength` at the footprint's edge, fading out over `contactShadowSpread`. 0 turns it off.
    float contactShadowStrength = 0.3f;
    float contactShadowSpread = 0.35f;
    float contactShadowReach = 0.12f;

    // Models among them are drawn whole, their opaque parts together, the parts' colours in `modelColours`.
    std::vector<MeshInstance> opaque;
    std::vector<glm::vec4> modelColours;
    std::vector<MeshInstance> transparent; // sorted back to front by the renderer
    std::vector<Particle> particles;
    std::vector<VideoScreen> videos;
    std::vector<WorldLabel> labels;
    UiCanvas ui;

    void Clear();
};

// How canvas units map to window pixels, and the canvas size a layout should fill.
struct CanvasTransform {
    float scale = 1.f;
    glm::vec2 canvasSize{0.f};
    glm::vec2 Apply(const glm::vec2& p) const { return p * scale; }
};
CanvasTransform ComputeCanvasTransform(const UiCanvas& canvas, glm::ivec2 viewport);

} // namespace App
