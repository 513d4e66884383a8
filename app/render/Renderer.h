#pragma once
// Draws a RenderList with OpenGL 3.3 core into an off-screen colour target, which is then shown in
// the window. Rendering off-screen keeps the last frame readable for screenshots, hidden windows
// included. A shown window that needs no screenshot may be drawn into directly, which spares the copy.
// Needs a current GL context for its whole life.
//
// Order in a frame, one method each: the sun's shadow map (ShadowStage) -> opaque meshes (instanced per
// mesh, MeshBatcher) -> contact darkening on the floor -> video screens -> transparent meshes (back to
// front) -> particles -> the multisampled target resolved -> world labels and the UI canvas. The ImGui
// pass draws on top afterwards.

#include "app/render/ContactShadowPass.h"
#include "app/render/FontAtlas.h"
#include "app/render/FrustumCull.h"
#include "app/render/GlProgram.h"
#include "app/render/MeshBatcher.h"
#include "app/render/PassTimes.h"
#include "app/render/RenderList.h"
#include "app/render/ShadowStage.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace App {

struct RendererOptions {
    int samples = 4; // multisampling of the 3D scene; 0 turns it off
    // Without multisampling, draw straight into the window's back buffer (when it has a depth buffer):
    // no copy in Present(), but ReadPixels() then holds the frame only until the window's swap.
    bool direct = false;
    // Draw receivers with the shadow map's lookups only where a shadow can fall (ShadowReach.h); off,
    // every receiver takes them.
    bool shadowReach = true;
    std::string regularFont = FontAtlas::DefaultRegularPath();
    std::string boldFont = FontAtlas::DefaultBoldPath();
};

class Renderer {
public:
    Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Builds shaders, meshes and the font atlas. Fails only for GL problems; font problems land in
    // `warnings` and text is skipped.
    bool Init(const RendererOptions& options, std::string& error, std::vector<std::string>& warnings);

    // Draws one frame of every kind of item at `viewport` size and throws it away, so that the first real
    // frame does not pay for the driver's shader compiles.
    void WarmUp(glm::ivec2 viewport);
    // Draws the list into the off-screen target sized to `list.viewport`. Leaves that target bound so
    // an ImGui pass can draw on top before Present().
    void Render(const RenderList& list);
    // Copies the finished frame to the window's framebuffer (nothing to do when drawn there directly).
    void Present();
    // The last finished frame as RGBA rows, top row first.
    std::vector<uint8_t> ReadPixels(int& width, int& height);

    const FontAtlas& Fonts() const { return _fonts; }
    std::string RendererName() const;
    // Draw calls of the last frame, for the benchmark.
    int DrawCalls() const { return _drawCalls + _batches.DrawCalls(); }
    // Multisampling in use (0 after a fall-back to the plain target).
    int Samples() const { return _samples; }
    // Whether frames go straight into the window (RendererOptions::direct, once a frame was drawn).
    bool DrawsToWindow() const { return _drawsToWindow; }
    // Per-pass times for the benchmark; off unless enabled.
    PassTimes& Passes() { return _passTimes; }

private:
    // What every pass of a frame draws for: the target's size and the camera's matrices.
    struct View {
        glm::ivec2 size;
        float aspect;
        glm::mat4 view, proj, viewProj;
        glm::vec3 eye;
        Frustum frustum;
        DetailScale detail; // perspective: pixels across per world unit at clip w = 1
    };
    struct UiVertex {
        glm::vec2 position;
        glm::vec2 uv;
        glm::vec4 colour;
        glm::vec4 params;
        glm::vec4 outline;
        float mode;
    };

    void EnsureTargets(glm::ivec2 size);
    void DestroyTargets();
    View ViewOf(const RenderList& list) const;
    // The passes, in their order.
    void DrawOpaque(const RenderList& list, const View& v);
    void DrawVideos(const RenderList& list, const View& v);
    void DrawTransparent(const RenderList& list, const View& v);
    void DrawParticles(const RenderList& list, const View& v);
    void Resolve(const View& v);
    void DrawLabelsAndUi(const RenderList& list, const View& v);
    void AddText(const std::vector<Engine::TextRun>& runs, float size, glm::vec2 pos, glm::vec2 box, HAlign h,
                 VAlign v, const glm::vec4& outline);
    void AddShape(glm::vec2 center, glm::vec2 half, float radius, float ring, const glm::vec4& colour);
    void FlushUi(glm::ivec2 viewport);

    bool _ready = false;
    MeshBatcher _batches;
    std::array<GlProgram, 3> _meshPrograms; // by shadow taps (ShadowPass)
    GlProgram _videoProgram, _particleProgram, _uiProgram;
    GLuint _particleVao = 0, _particleVbo = 0;
    GLuint _uiVao = 0, _uiVbo = 0;
    GLuint _videoVao = 0;
    GLuint _fontTexture = 0;
    FontAtlas _fonts;
    ShadowStage _shadows;
    ContactShadowPass _contactShadows;

    int _samples = 4;
    bool _direct = false;        // asked for
    bool _drawsToWindow = false; // in effect for the current targets
    // Depth steps of the current target per step of a 24-bit fixed-point buffer (the off-screen target's):
    // a window may come with a 32-bit depth buffer, whose steps are 256 times finer.
    float _depthStepScale = 1.f;
    glm::ivec2 _targetSize{0};
    GLuint _msFbo = 0, _msColour = 0, _msDepth = 0; // multisampled scene target (when samples > 0)
    GLuint _fbo = 0, _colour = 0, _depth = 0;       // resolved target, read for screenshots

    std::vector<const MeshInstance*> _items; // this pass's meshes
    std::vector<std::pair<float, const MeshInstance*>> _byDepth;
    std::vector<UiVertex> _uiVertices;
    std::vector<GlyphQuad> _glyphs;
    int _drawCalls = 0; // besides the mesh batches'
    PassTimes _passTimes;
};

} // namespace App
