/*
 * Draws a RenderList with OpenGL, as a fixed series of passes into an offscreen target or straight
 * into the window. Init builds the programs, vertex layouts and font texture and has to succeed
 * first. Render then derives the frame's View, makes sure the targets fit, and runs the shadow
 * map, opaque, contact shadow, video, transparent and particle passes before text and UI. Later
 * passes lean on GL state and uniforms that earlier ones left behind, so their order matters.
 * Present copies an offscreen result to the window, and ReadPixels returns it as an image.
 */
#include "app/render/Renderer.h"

#include "app/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace App {
namespace {

constexpr float OutlineShare = 0.12f; // outline width as a share of the font size

// Value change of the distance field across one screen pixel at this font size.
float FieldPerScreenPixel(float pixelSize) {
    // Dividing by 255 turns the baked byte step into the 0 to 1 range that the texture yields. The
    // second factor is how many baked pixels one screen pixel spans: text at half the bake size
    // changes twice as fast. The lower bound of 1 keeps tiny sizes from dividing by zero.
    return (FontAtlas::SdfPerPixel / 255.f) * (FontAtlas::BakeSize / std::max(pixelSize, 1.f));
}

// Nearest first, so hidden surfaces further back fail the depth test before they are shaded. The draw
// batching sorts by primitive afterwards and keeps this order within each batch.
void SortFrontToBack(std::vector<const MeshInstance*>& items, const glm::mat4& view) {
    // glm stores columns first, so this gathers the third row of the view matrix. Its dot product
    // with an instance's translation column is the view-space z of the origin alone, without a
    // full matrix product. Forward is +z, so a smaller value is nearer.
    const glm::vec4 depthRow(view[0][2], view[1][2], view[2][2], view[3][2]);
    std::vector<std::pair<float, const MeshInstance*>> byDepth;
    byDepth.reserve(items.size());
    for (const MeshInstance* m : items)
        byDepth.emplace_back(glm::dot(depthRow, m->model[3]), m);
    std::stable_sort(byDepth.begin(), byDepth.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = byDepth[i].second;
}

// The window's own framebuffer can take the scene when it has a depth buffer: its bits (0 without one)
// and whether they hold floating-point values.
int WindowDepthBits(bool& floating) {
    // The queries below address the window's own buffers by name, which needs framebuffer 0 bound.
    // It stays bound on return.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint bits = 0, type = 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &bits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE,
                                          &type);
    floating = type == GL_FLOAT;
    // An error means the values cannot be relied on, so it counts as having no depth buffer, and
    // EnsureTargets then builds its own targets.
    return glGetError() == GL_NO_ERROR ? bits : 0;
}

} // namespace

Renderer::~Renderer() {
    // _ready is set at the very end of Init, so a renderer that was never set up makes no GL calls
    // here. Otherwise the GL context must still be current.
    if (!_ready) return;
    glDeleteVertexArrays(1, &_particleVao);
    glDeleteBuffers(1, &_particleVbo);
    glDeleteVertexArrays(1, &_uiVao);
    glDeleteBuffers(1, &_uiVbo);
    // Only the vertex array goes: the vertex and index buffers it refers to are those of the quad
    // in _batches.
    glDeleteVertexArrays(1, &_videoVao);
    if (_fontTexture) glDeleteTextures(1, &_fontTexture);
    DestroyTargets();
}

bool Renderer::Init(const RendererOptions& options, std::string& error, std::vector<std::string>& warnings) {
    _samples = std::max(options.samples, 0);
    _direct = options.direct;
    // The index is also the SHADOW_TAPS value compiled in, which is why later passes can pick a
    // program with _shadows.Taps() and take entry 0 for surfaces that need no shadow lookup.
    for (int taps = 0; taps < static_cast<int>(_meshPrograms.size()); ++taps) {
        // One program per shadow filter, so no pixel pays for a lookup it does not make.
        const std::string define = "#define SHADOW_TAPS " + std::to_string(taps) + "\n#define PALETTE_WIDTH " +
                                   std::to_string(MeshBatcher::PaletteWidth) + "\n";
        const std::string vertex = Shaders::WithDefines(Shaders::MeshVertex, define);
        const std::string fragment = Shaders::WithDefines(Shaders::MeshFragment, define);
        GlProgram& program = _meshPrograms[static_cast<size_t>(taps)];
        if (!program.Build("mesh", vertex.c_str(), fragment.c_str(), error)) return false;
        // glUniform1i writes to the program in use. The value stays with the program, so the
        // palette's texture unit is set once here and not per frame.
        program.Use();
        glUniform1i(program.Uniform("uPalette"), MeshBatcher::PaletteUnit);
    }
    if (!_videoProgram.Build("video", Shaders::VideoVertex, Shaders::VideoFragment, error)) return false;
    if (!_particleProgram.Build("particle", Shaders::ParticleVertex, Shaders::ParticleFragment, error))
        return false;
    if (!_uiProgram.Build("ui", Shaders::UiVertex, Shaders::UiFragment, error)) return false;
    if (!_shadows.Init(options.shadowReach, error)) return false;
    if (!_contactShadows.Init(error)) return false;

    _batches.Init();
    // The video screens share the quad's geometry without the per-instance attributes.
    const GpuMesh& quad = _batches.Primitive(PrimitiveKind::Quad);
    glGenVertexArrays(1, &_videoVao);
    glBindVertexArray(_videoVao);
    glBindBuffer(GL_ARRAY_BUFFER, quad.vbo);
    SetFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    // The index buffer binding is recorded in the vertex array, so it has to be made while
    // _videoVao is bound. DrawVideos then draws with a null index offset.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quad.ebo);

    glGenVertexArrays(1, &_particleVao);
    glGenBuffers(1, &_particleVbo);
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    // Particles are uploaded exactly as the list holds them, so a change to the struct's members
    // must be matched here. Each attribute remembers the buffer bound at this moment; refilling
    // that buffer every frame leaves the layout valid.
    SetFloatAttribute(0, 3, sizeof(Particle), offsetof(Particle, position));
    SetFloatAttribute(1, 1, sizeof(Particle), offsetof(Particle, size));
    SetFloatAttribute(2, 4, sizeof(Particle), offsetof(Particle, colour));

    glGenVertexArrays(1, &_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    SetFloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
    SetFloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
    SetFloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, colour));
    SetFloatAttribute(3, 4, sizeof(UiVertex), offsetof(UiVertex, params));
    SetFloatAttribute(4, 4, sizeof(UiVertex), offsetof(UiVertex, outline));
    SetFloatAttribute(5, 1, sizeof(UiVertex), offsetof(UiVertex, mode));
    glBindVertexArray(0);

    // Fonts are optional: when loading fails, Init still goes on, no texture is made, and shapes
    // can be drawn without text.
    if (_fonts.Load(options.regularFont, options.boldFont, warnings)) {
        glGenTextures(1, &_fontTexture);
        glBindTexture(GL_TEXTURE_2D, _fontTexture);
        // The atlas has one byte per pixel and tightly packed rows. At the default alignment of 4,
        // a width of 510 would be read as rows of 512 bytes and the picture would shear.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, _fonts.Width(), _fonts.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     _fonts.Pixels().data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // The default minifying filter expects mipmaps, and a texture without them would be
        // incomplete, so the filter must be set even where smoothness is no concern.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    GLenum glError = glGetError();
    // GL keeps an error flag until it is read, so this one check covers the setup calls above.
    if (glError != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(glError) + " while setting up the renderer";
        return false;
    }
    _ready = true;
    return true;
}

std::string Renderer::RendererName() const {
    // glGetString returns null on failure, and a std::string must not be built from null.
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(name ? name : "?") + ", OpenGL " + (version ? version : "?");
}

// Safe to call with some or all names at 0, since GL ignores those in its delete calls. Resetting
// the size to 0x0 forces the next EnsureTargets to rebuild, because ViewOf never yields a size
// below 1x1.
void Renderer::DestroyTargets() {
    GLuint fbos[] = {_msFbo, _fbo};
    GLuint rbs[] = {_msColour, _msDepth, _depth};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &_colour);
    _msFbo = _msColour = _msDepth = _fbo = _colour = _depth = 0;
    _targetSize = {0, 0};
    _drawsToWindow = false;
}

void Renderer::EnsureTargets(glm::ivec2 size) {
    // Runs every frame, but does work only when the size changes.
    if (size == _targetSize) return;
    DestroyTargets();
    _targetSize = size;
    _depthStepScale = 1.f;
    bool floating = false;
    // Drawing straight to the window needs the option, no multisampling, and at least 16 depth
    // bits. The window is queried only once the first two hold.
    if (const int bits = _direct && _samples == 0 ? WindowDepthBits(floating) : 0; bits >= 16) {
        // _fbo and _msFbo stay 0 in this mode, so binding either one selects the window, and
        // Resolve and Present have nothing to copy. A 32-bit fixed-point buffer gets a step scale
        // of 2^8 = 256; 16 to 24 bits keep 1.
        _drawsToWindow = true;
        // A polygon offset counts in the buffer's smallest steps; a floating-point buffer's steps near the
        // far end match those of 24 fixed-point bits.
        if (!floating && bits > 24) _depthStepScale = std::ldexp(1.f, bits - 24);
        return;
    }
    glGenFramebuffers(1, &_fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glGenTextures(1, &_colour);
    glBindTexture(GL_TEXTURE_2D, _colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colour, 0);
    glGenRenderbuffers(1, &_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, _depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _depth);
    // The multisampled target comes on top of the plain one, with the same size and colour format,
    // because Resolve copies one onto the other without scaling.
    if (_samples > 0) {
        glGenFramebuffers(1, &_msFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, _msFbo);
        glGenRenderbuffers(1, &_msColour);
        glBindRenderbuffer(GL_RENDERBUFFER, _msColour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_RGBA8, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _msColour);
        glGenRenderbuffers(1, &_msDepth);
        glBindRenderbuffer(GL_RENDERBUFFER, _msDepth);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, _samples, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _msDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Multisampling is a nicety; fall back to the plain target.
            glDeleteFramebuffers(1, &_msFbo);
            GLuint rbs[] = {_msColour, _msDepth};
            glDeleteRenderbuffers(2, rbs);
            _msFbo = _msColour = _msDepth = 0;
            // Later size changes will not try multisampling again, and with _direct set they may
            // choose the window instead. With _msFbo at 0, DrawOpaque uses _fbo and Resolve does
            // nothing.
            _samples = 0;
        }
    }
}

void Renderer::DrawVideos(const RenderList& list, const View& v) {
    if (list.videos.empty()) return;
    _videoProgram.Use();
    glUniformMatrix4fv(_videoProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    glBindVertexArray(_videoVao);
    // The quad is one-sided, and a screen should be seen from behind as well.
    glDisable(GL_CULL_FACE);
    for (const auto& screen : list.videos) {
        glUniformMatrix4fv(_videoProgram.Uniform("uModel"), 1, GL_FALSE, glm::value_ptr(screen.model));
        glUniform1f(_videoProgram.Uniform("uTime"), screen.time);
        glUniform1f(_videoProgram.Uniform("uSeed"), static_cast<float>(screen.seed));
        glUniform1f(_videoProgram.Uniform("uAlpha"), screen.alpha);
        glDrawElements(GL_TRIANGLES, _batches.Primitive(PrimitiveKind::Quad).indexCount, GL_UNSIGNED_INT, nullptr);
        ++_drawCalls;
    }
}

void Renderer::DrawParticles(const RenderList& list, const View& v) {
    if (list.particles.empty()) return;
    _particleProgram.Use();
    glUniformMatrix4fv(_particleProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
    // Pixels that one world unit covers at distance 1. For a 60 degree field of view and a height
    // of 960, proj[1][1] is about 1.732, which gives about 831.
    glUniform1f(_particleProgram.Uniform("uPixelsPerUnit"),
                v.proj[1][1] * 0.5f * static_cast<float>(list.viewport.y));
    glBindVertexArray(_particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, _particleVbo);
    // Replacing the whole store each frame lets the driver hand out fresh memory instead of
    // waiting for the GPU to finish with the last frame's particles.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.particles.size() * sizeof(Particle)),
                 list.particles.data(), GL_STREAM_DRAW);
#ifndef CINEMA_GLES // always on there
    // Desktop GL otherwise ignores the size written by the vertex shader and uses one fixed point
    // size.
    glEnable(GL_PROGRAM_POINT_SIZE);
#endif
    // Particles are still hidden by what is in front of them, but write no depth, so they cannot
    // cut square holes into one another. Writing is turned back on afterwards.
    glDepthMask(GL_FALSE);
    glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(list.particles.size()));
    glDepthMask(GL_TRUE);
    ++_drawCalls;
}

void Renderer::AddShape(glm::vec2 center, glm::vec2 half, float radius, float ring, const glm::vec4& colour) {
    // Beyond skipping what cannot be seen, this guarantees a positive upper bound for the clamp
    // below.
    if (colour.w <= 0.f || half.x <= 0.f || half.y <= 0.f) return;
    radius = std::clamp(radius, 0.f, std::min(half.x, half.y));
    glm::vec2 e = half + 1.f; // one pixel of room for the anti-aliased edge
    glm::vec4 params(half, radius, ring);
    // The corners are used twice: added to the centre as positions, and alone in the uv slot as
    // the pixel offset from the centre. A half size of (10, 5) gives corners at ±11 and ±6. The
    // final 0 is the mode that marks a shape; text uses 1.
    glm::vec2 corners[4] = {{-e.x, -e.y}, {e.x, -e.y}, {e.x, e.y}, {-e.x, e.y}};
    for (int i : {0, 1, 2, 0, 2, 3})
        _uiVertices.push_back({center + corners[i], corners[i], colour, params, glm::vec4(0.f), 0.f});
}

void Renderer::AddText(const std::vector<Engine::TextRun>& runs, float size, glm::vec2 pos, glm::vec2 box,
                       HAlign h, VAlign v, const glm::vec4& outline) {
    if (!_fonts.Loaded() || size <= 0.f) return;
    // A scratch list kept between calls, so its memory is reused.
    _glyphs.clear();
    _fonts.Layout(runs, size, pos, box, h, v, _glyphs);
    const float perPixel = FieldPerScreenPixel(size);
    // The field is 0.5 at the glyph's edge and falls outwards, so the outline ends where it has
    // dropped by the outline's width in pixels times the change per pixel. From size 1 up the size
    // cancels out, giving every font size the same threshold. The floor stays above 0, where the
    // outline would fill the glyph's whole rectangle.
    const float threshold = std::max(0.5f - OutlineShare * size * perPixel, 0.08f);
    const glm::vec4 params(threshold, 0.5f * perPixel, 0.f, 0.f);
    for (const auto& g : _glyphs) {
        if (g.colour.w <= 0.f) continue;
        glm::vec2 p[4] = {g.min, {g.max.x, g.min.y}, g.max, {g.min.x, g.max.y}};
        glm::vec2 uv[4] = {g.uvMin, {g.uvMax.x, g.uvMin.y}, g.uvMax, {g.uvMin.x, g.uvMax.y}};
        // The outline fades with its glyph: an outline alpha of 0.55 on a half-transparent glyph
        // becomes 0.275.
        glm::vec4 o(glm::vec3(outline), outline.w * g.colour.w);
        for (int i : {0, 1, 2, 0, 2, 3})
            _uiVertices.push_back({p[i], uv[i], g.colour, params, o, 1.f});
    }
}

// Draws all shapes and glyphs gathered so far in a single call. The triangles are drawn in the
// order they were added, which is what puts later elements on top.
void Renderer::FlushUi(glm::ivec2 viewport) {
    if (_uiVertices.empty()) return;
    _uiProgram.Use();
    glUniform2f(_uiProgram.Uniform("uScreen"), static_cast<float>(viewport.x),
                static_cast<float>(viewport.y));
    glUniform1i(_uiProgram.Uniform("uFont"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_uiVertices.size() * sizeof(UiVertex)),
                 _uiVertices.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uiVertices.size()));
    ++_drawCalls;
    // Without this the next frame would draw these vertices again. The memory is kept.
    _uiVertices.clear();
}

void Renderer::Render(const RenderList& list) {
    _drawCalls = 0;
    _batches.ResetDrawCalls();
    const View v = ViewOf(list);
    // Comes before the passes because it decides which framebuffer they draw into and sets
    // _depthStepScale, which DrawOpaque passes on.
    EnsureTargets(v.size);
    _passTimes.Start();
    // The shadow map has to be ready before DrawOpaque, whose surfaces look it up.
    _shadows.DrawMap(list, v.aspect, _batches);
    _passTimes.Cut("shadow map");
    DrawOpaque(list, v);
    _passTimes.Cut("opaque");
    _contactShadows.Draw(list, v.viewProj, _drawCalls);
    _passTimes.Cut("contact");
    // Stays on through the UI pass, using the blend function set in DrawOpaque, which switches
    // blending off again for the next frame.
    glEnable(GL_BLEND);
    DrawVideos(list, v);
    _passTimes.Cut("videos");
    DrawTransparent(list, v);
    _passTimes.Cut("transparent");
    DrawParticles(list, v);
    _passTimes.Cut("particles");
    // Labels and UI come after this, so they go into the plain target at full resolution and are
    // not multisampled.
    Resolve(v);
    _passTimes.Cut("resolve");
    DrawLabelsAndUi(list, v);
    _passTimes.Cut("labels+ui");
}

Renderer::View Renderer::ViewOf(const RenderList& list) const {
    // A minimised window can report a size of 0, which would make the aspect ratio divide by zero
    // and leave targets without pixels.
    const glm::ivec2 size = glm::max(list.viewport, glm::ivec2(1));
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::mat4 view = list.camera.ViewMatrix();
    const glm::mat4 proj = list.camera.ProjectionMatrix(aspect);
    const glm::mat4 viewProj = proj * view;
    // The eye is read from the inverted view, not from camera.position, so it is also right when
    // the camera supplies its own matrices. The detail scale holds the row of viewProj that yields
    // clip w, and the pixels per world unit where w is 1; abs allows for a projection that flips
    // y.
    return View{size,
                aspect,
                view,
                proj,
                viewProj,
                glm::vec3(glm::inverse(view)[3]),
                Frustum(viewProj),
                DetailScale{glm::vec4(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]),
                            std::abs(proj[1][1]) * 0.5f * static_cast<float>(size.y)}};
}

void Renderer::DrawOpaque(const RenderList& list, const View& v) {
    glBindFramebuffer(GL_FRAMEBUFFER, _msFbo ? _msFbo : _fbo);
    glViewport(0, 0, v.size.x, v.size.y);
    // glClear respects the scissor rectangle and the depth mask, so both are reset before it; a
    // leftover of either would keep old pixels or old depth.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(list.clearColour.x, list.clearColour.y, list.clearColour.z, 1.f);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // Colour blends normally while the target's alpha stays opaque, so screenshots are opaque too.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    const GlProgram& meshProgram = _meshPrograms[static_cast<size_t>(_shadows.Taps())];
    const GlProgram& plainProgram = _meshPrograms[0];
    // Normalising a zero vector would give NaN and spoil all shading, so a light without direction
    // shines straight down.
    glm::vec3 lightDir =
        glm::length(list.light.direction) > 0.f ? glm::normalize(list.light.direction) : glm::vec3(0, -1, 0);
    glm::vec3 lightColour = list.light.colour * list.light.intensity;
    // With no shadow taps both pointers are the same program, which is then just set twice.
    // meshProgram comes last and so is still in use when _shadows.Apply runs.
    for (const GlProgram* program : {&plainProgram, &meshProgram}) {
        program->Use();
        glUniformMatrix4fv(program->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(v.viewProj));
        glUniform3fv(program->Uniform("uEye"), 1, glm::value_ptr(v.eye));
        glUniform3fv(program->Uniform("uLightDir"), 1, glm::value_ptr(lightDir));
        glUniform3fv(program->Uniform("uLightColour"), 1, glm::value_ptr(lightColour));
        glUniform3fv(program->Uniform("uAmbient"), 1, glm::value_ptr(list.ambient));
    }
    _shadows.Apply(meshProgram, 1);
    _batches.SetPalette(list.modelColours);

    // _items holds pointers into the list, so the list must stay unchanged while Render runs.
    // DrawTransparent refills the same vector.
    _items.clear();
    CollectVisible(v.frustum, list.opaque, _items);
    SortFrontToBack(_items, v.view);
    _shadows.DrawReceivers(_items, v.eye, v.detail, plainProgram, meshProgram, _depthStepScale, _batches);
    // Hands the queued commands to the GPU so it can start on them while the remaining passes are
    // still being prepared.
    glFlush();
}

void Renderer::DrawTransparent(const RenderList& list, const View& v) {
    if (list.transparent.empty()) return;
    _byDepth.clear();
    for (const auto& m : list.transparent) {
        if (!IsVisible(v.frustum, m)) continue;
        // Depth is taken at the instance's origin, so large or intersecting shapes are ordered
        // only roughly.
        glm::vec4 c = v.view * m.model[3];
        _byDepth.emplace_back(c.z, &m);
    }
    // Blending needs the furthest first: depths 5, 12, 8 are drawn as 12, 8, 5. The stable sort
    // keeps list order for equal depths, so such surfaces do not swap places between frames.
    std::stable_sort(_byDepth.begin(), _byDepth.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    _items.clear();
    for (const auto& [depth, m] : _byDepth)
        _items.push_back(m);
    // Depth is tested but not written, so a transparent surface never hides another one that is
    // drawn after it.
    glDepthMask(GL_FALSE);
    const GlProgram& meshProgram = _meshPrograms[static_cast<size_t>(_shadows.Taps())];
    // The camera and light uniforms are those DrawOpaque stored in this program, so this pass
    // cannot run before it.
    meshProgram.Use();
    _batches.Draw(_items, true, v.detail, meshProgram);
    glDepthMask(GL_TRUE);
}

void Renderer::Resolve(const View& v) {
    if (!_msFbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _msFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbo);
    // Averages the samples of each pixel. The two rectangles must be the same size for a
    // multisampled source. Depth is not copied, as the labels and UI that follow do not test it.
    glBlitFramebuffer(0, 0, v.size.x, v.size.y, 0, 0, v.size.x, v.size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

void Renderer::DrawLabelsAndUi(const RenderList& list, const View& v) {
    // Needed after Resolve, which left different framebuffers bound for reading and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    const glm::mat4& viewProj = v.viewProj;
    const glm::ivec2 size = v.size;

    // World labels: nearest last, so it stays on top.
    std::vector<std::pair<float, const WorldLabel*>> labels;
    for (const auto& l : list.labels) {
        glm::vec4 clip = viewProj * glm::vec4(l.position, 1.f);
        // For a perspective projection clip w is the distance along the view axis. With a near
        // plane of 0.3, labels at 0.15 or less are dropped, which also keeps the division below
        // away from zero and from mirrored positions.
        if (clip.w <= list.camera.nearClip * 0.5f) continue; // behind the camera
        labels.emplace_back(clip.w, &l);
    }
    std::stable_sort(labels.begin(), labels.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [w, l] : labels) {
        glm::vec4 clip = viewProj * glm::vec4(l->position, 1.f);
        glm::vec2 ndc = glm::vec2(clip) / clip.w;
        // Maps -1..1 to pixels and turns y downwards: in a 540x960 window, (0, 0.5) lands at (270,
        // 240).
        glm::vec2 screen((ndc.x * 0.5f + 0.5f) * size.x, (0.5f - ndc.y * 0.5f) * size.y);
        AddText(l->runs, l->pixelSize, screen, glm::vec2(0.f), HAlign::Center, VAlign::Middle, l->outline);
    }

    // Labels are already queued, so the UI covers them. They are sized in window pixels and ignore
    // the canvas scale.
    const CanvasTransform canvas = ComputeCanvasTransform(list.ui, size);
    for (const auto& element : list.ui.elements) {
        if (const auto* r = std::get_if<UiRect>(&element)) {
            // AddShape takes a centre and half extents. At scale 0.5, a rectangle at (100, 50) of
            // size (200, 80) has half size (50, 20) and centre (100, 45).
            glm::vec2 half = r->size * 0.5f * canvas.scale;
            AddShape(canvas.Apply(r->position) + half, half, r->cornerRadius * canvas.scale, 0.f, r->colour);
        } else if (const auto* c = std::get_if<UiCircle>(&element)) {
            // A circle is a square whose corner radius equals its half size.
            float radius = c->radius * canvas.scale;
            AddShape(canvas.Apply(c->center), glm::vec2(radius), radius, c->ringWidth * canvas.scale,
                     c->colour);
        } else if (const auto* t = std::get_if<UiText>(&element)) {
            AddText(t->runs, t->fontSize * canvas.scale, canvas.Apply(t->position), t->size * canvas.scale,
                    t->hAlign, t->vAlign, t->outline);
        }
    }
    FlushUi(size);
    glBindVertexArray(0);
}

void Renderer::Present() {
    // With _fbo at 0 the picture is already in the window, or nothing has been rendered yet.
    if (!_fbo) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, _targetSize.x, _targetSize.y, 0, 0, _targetSize.x, _targetSize.y,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _passTimes.Cut("present");
}

std::vector<uint8_t> Renderer::ReadPixels(int& width, int& height) {
    width = _targetSize.x;
    height = _targetSize.y;
    // Before the first Render the size is 0x0, so the result is an empty vector.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    if (!_fbo && !_drawsToWindow) return pixels;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _fbo);
    // The window's frame is in the back buffer only until the buffers are swapped, so read it
    // before that.
    if (_drawsToWindow) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; images run top-down.
    const size_t row = static_cast<size_t>(width) * 4;
    // Swapping up to half the height turns the image over in place; with 5 rows, 0 and 4 then 1
    // and 3 change places and row 2 stays.
    for (int y = 0; y < height / 2; ++y)
        std::swap_ranges(pixels.begin() + y * row, pixels.begin() + (y + 1) * row,
                         pixels.begin() + (height - 1 - y) * row);
    // Byte 3 of every pixel is its alpha, made opaque whatever the buffer held.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

} // namespace App
