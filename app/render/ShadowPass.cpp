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

} // namespace

ShadowPass::~ShadowPass() {
    if (_fbo) glDeleteFramebuffers(1, &_fbo);
    if (_map) glDeleteTextures(1, &_map);
}

bool ShadowPass::Init(std::string& error) {
    if (!_depthProgram.Build("shadow", Shaders::ShadowVertex, Shaders::ShadowFragment, error)) return false;
    return true;
}

void ShadowPass::EnsureMap(int size) {
    if (size == _mapSize) return;
    if (!_fbo) glGenFramebuffers(1, &_fbo);
    if (_map) glDeleteTextures(1, &_map);
    glGenTextures(1, &_map);
    glBindTexture(GL_TEXTURE_2D, _map);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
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
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _map, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    _mapSize = size;
}

bool ShadowPass::Begin(const RenderList& list, float aspect) {
    _taps = 0;
    const QualitySettings q = SettingsOf(list.shadows);
    if (q.mapSize == 0) return false;
    _fit = FitShadow(list.camera, aspect, list.light.direction, q.mapSize, list.shadowCasterHeight,
                     list.shadowDistance, list.shadowReach);
    if (!_fit.valid) return false;
    EnsureMap(q.mapSize);
    _taps = q.taps;
    _strength = list.shadowStrength;
    glBindFramebuffer(GL_FRAMEBUFFER, _fbo);
    glViewport(0, 0, _mapSize, _mapSize);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Slope-scaled offset against self-shadowing stripes on faces lit at a grazing angle.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    _depthProgram.Use();
    glUniformMatrix4fv(_depthProgram.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(_fit.viewProj));
    return true;
}

void ShadowPass::End() {
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void ShadowPass::Apply(const GlProgram& program, int unit) const {
    if (_taps == 0) return;
    program.Use();
    glUniform1i(program.Uniform("uShadowMap"), unit);
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, _map);
    glActiveTexture(GL_TEXTURE0);
    glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(_fit.viewProj));
    glUniform1f(program.Uniform("uShadowTexel"), 1.f / static_cast<float>(_mapSize));
    // Receivers look up a point pushed out along their normal by about a texel and a half.
    glUniform1f(program.Uniform("uShadowNormalOffset"), _fit.texelSize * 1.5f);
    glUniform1f(program.Uniform("uShadowStrength"), _strength);
}

} // namespace App
