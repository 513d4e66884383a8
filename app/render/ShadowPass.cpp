#include "app/render/ShadowPass.h"

#include "app/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

namespace App {
namespace {

struct QualitySettings {
    int mapSize;
    int taps;
};

QualitySettings SettingsOf(Engine::ShadowQuality q) {
    switch (q) {
    case Engine::ShadowQuality::Off: return {0, 0};
    case Engine::ShadowQuality::Low: return {512, 1};
    case Engine::ShadowQuality::High: return {1024, 2};
    }
    return {0, 0};
}

// FNV-1a over the caster's kind, model part and matrix: equal keys mean the same shape in the same place.
uint64_t KeyOf(const MeshInstance& m) {
    uint64_t h = 1469598103934665603ull;
    auto add = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i)
            h = (h ^ bytes[i]) * 1099511628211ull;
    };
    add(&m.kind, sizeof m.kind);
    add(&m.part, sizeof m.part);
    add(&m.model, sizeof m.model);
    return h;
}

} // namespace

ShadowPass::~ShadowPass() {
    GLuint fbos[] = {_fbos[0], _fbos[1], _keptFbo};
    GLuint maps[] = {_maps[0], _maps[1], _keptMap};
    glDeleteFramebuffers(3, fbos);
    glDeleteTextures(3, maps);
}

bool ShadowPass::Init(std::string& error) {
    if (!_depthProgram.Build("shadow", Shaders::ShadowVertex, Shaders::ShadowFragment, error)) return false;
    return true;
}

bool ShadowPass::EnsureMap(int size) {
    if (size == _mapSize) return false;
    MakeMap(size, _fbos[0], _maps[0]);
    MakeMap(size, _fbos[1], _maps[1]);
    MakeMap(size, _keptFbo, _keptMap);
    _mapSize = size;
    _baked.clear();
    _bakedFit = glm::mat4(0.f);
    return true;
}

void ShadowPass::MakeMap(int size, GLuint& fbo, GLuint& map) {
    if (!fbo) glGenFramebuffers(1, &fbo);
    if (map) glDeleteTextures(1, &map);
    glGenTextures(1, &map);
    glBindTexture(GL_TEXTURE_2D, map);
    // 16 bits hold the light's depth range finely enough for the offsets below, and halve what the
    // software rasteriser writes, copies and reads per texel.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
                 nullptr);
    // Linear filtering of a compared lookup gives four-texel filtering for free.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Beyond the map lies sunlight: the border is the far plane.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
    const float far[4] = {1.f, 1.f, 1.f, 1.f};
    glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, far);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
}

bool ShadowPass::Begin(const RenderList& list, float aspect) {
    const bool previousDrawn = _taps > 0;
    _taps = 0;
    _stale.clear();
    _sampled = _drawn;
    const QualitySettings q = SettingsOf(list.shadows);
    if (q.mapSize == 0) return false;
    _fit = FitShadow(list.camera, aspect, list.light.direction, q.mapSize, list.shadowCasterHeight,
                     list.shadowDistance, list.shadowReach);
    if (!_fit.valid) return false;
    const bool remade = EnsureMap(q.mapSize);
    _drawn = 1 - _drawn;
    _sampled = previousDrawn && !remade && _fit.viewProj == _previousFit ? 1 - _drawn : _drawn;
    _previousFit = _fit.viewProj;
    _taps = q.taps;
    _strength = list.shadowStrength;
    glViewport(0, 0, _mapSize, _mapSize);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Slope-scaled offset against self-shadowing stripes on faces lit at a grazing angle.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    _depthProgram.Use();
    glUniformMatrix4fv(_depthProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_fit.viewProj));
    return true;
}

bool ShadowPass::SplitCasters(const std::vector<const MeshInstance*>& casters,
                              std::vector<const MeshInstance*>& bake, std::vector<const MeshInstance*>& others) {
    bake.clear();
    others.clear();
    std::swap(_previous, _current);
    std::swap(_previousKeys, _keys);
    std::swap(_previousCasters, _casters);
    _current.clear();
    _keys.clear();
    _casters.clear();
    for (const MeshInstance* m : casters) {
        _keys.push_back(KeyOf(*m));
        _current.insert(_keys.back());
        _casters.push_back(*m);
    }
    // The previous frame's casters stay for this frame's receivers when they look up its map.
    if (FromPreviousFrame())
        for (size_t i = 0; i < _previousCasters.size(); ++i)
            if (!_current.contains(_previousKeys[i])) _stale.push_back(&_previousCasters[i]);
    // The kept map holds while its window stays put and every shape baked into it is still there.
    bool holds = _fit.viewProj == _bakedFit;
    for (auto it = _baked.begin(); holds && it != _baked.end(); ++it)
        holds = _current.contains(*it);
    if (holds) {
        size_t stillUnbaked = 0;
        for (size_t i = 0; i < casters.size(); ++i) {
            if (_baked.contains(_keys[i])) continue;
            others.push_back(casters[i]);
            stillUnbaked += _previous.contains(_keys[i]);
        }
        // Baking anew pays once most of what is drawn every frame stands still.
        if (stillUnbaked * 2 <= others.size()) return false;
        others.clear();
    }
    _baked.clear();
    _bakedFit = _fit.viewProj;
    for (size_t i = 0; i < casters.size(); ++i) {
        if (!_previous.contains(_keys[i]))
            others.push_back(casters[i]);
        else if (_baked.insert(_keys[i]).second)
            bake.push_back(casters[i]);
    }
    return true;
}

void ShadowPass::BindKept() {
    glBindFramebuffer(GL_FRAMEBUFFER, _keptFbo);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowPass::BindFrame() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _keptFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _fbos[_drawn]);
    glBlitFramebuffer(0, 0, _mapSize, _mapSize, 0, 0, _mapSize, _mapSize, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, _fbos[_drawn]);
}

void ShadowPass::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ShadowPass::Apply(const GlProgram& program, int unit) const {
    if (_taps == 0) return;
    program.Use();
    glUniform1i(program.Uniform("uShadowMap"), unit);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, _maps[_sampled]);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(_fit.viewProj));
    glUniform1f(program.Uniform("uShadowTexel"), 1.f / static_cast<float>(_mapSize));
    // Receivers look up a point pushed out along their normal by about a texel and a half.
    glUniform1f(program.Uniform("uShadowNormalOffset"), NormalOffset());
    glUniform1f(program.Uniform("uShadowStrength"), _strength);
}

} // namespace App
