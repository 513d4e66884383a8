/*
 * Draws the soft dark rims on the floor as one instanced strip. Each frame Draw() collects a floor
 * rectangle and a layer count for the opaque meshes that FloorFootprint accepts, uploads them to
 * one buffer and blends them over the scene. Init() must have succeeded first, since it builds the
 * program and the vertex layout that Draw() relies on.
 */
#include "app/render/ContactShadowPass.h"

#include "app/render/ModelMeshes.h"
#include "app/render/ShadowMap.h"
#include "app/render/Shaders.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace App {
namespace {

// A model drawn whole stands for its opaque parts, each of which stood on the floor on its own.
float LayersOf(const MeshInstance& m, const std::vector<glm::vec4>& modelColours) {
    // A negative palette marks a mesh without part colours, which counts as one layer.
    if (m.palette < 0) return 1.f;
    int opaque = 0;
    // Alpha below 1 means a see-through part, which adds no rim: three parts with alphas 1, 0.5
    // and 1 give 2. The palette range must lie inside modelColours.
    for (int i = 0; i < m.parts; ++i)
        opaque += modelColours[static_cast<size_t>(m.palette + i)].w >= 1.f ? 1 : 0;
    return static_cast<float>(opaque);
}

} // namespace

ContactShadowPass::~ContactShadowPass() {
    if (_vbo) glDeleteBuffers(1, &_vbo);
    if (_vao) glDeleteVertexArrays(1, &_vao);
}

bool ContactShadowPass::Init(std::string& error) {
    if (!_program.Build("contact shadow", Shaders::ContactVertex, Shaders::ContactFragment, error)) return false;
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glBindVertexArray(_vao);
    // The attributes take their data from the buffer bound at this moment, so it must be bound
    // before they are set.
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    SetFloatAttribute(0, 4, sizeof(Area), offsetof(Area, box), 1);
    SetFloatAttribute(1, 1, sizeof(Area), offsetof(Area, layers), 1);
    glBindVertexArray(0);
    return true;
}

void ContactShadowPass::Draw(const RenderList& list, const glm::mat4& viewProj, int& drawCalls) {
    if (list.contactShadowStrength <= 0.f) return;
    _areas.clear();
    glm::vec4 area;
    for (const MeshInstance& m : list.opaque)
        if (FloorFootprint(m, list.shadowFloorTop, list.contactShadowReach, area))
            _areas.push_back({area, LayersOf(m, list.modelColours)});
    if (_areas.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    // Replaces the storage but keeps the buffer's name, so the vertex layout from Init() stays
    // valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_areas.size() * sizeof(Area)), _areas.data(),
                 GL_STREAM_DRAW);
    _program.Use();
    glUniformMatrix4fv(_program.Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    // Just above the floor's top, below painted areas.
    glUniform1f(_program.Uniform("uHeight"), list.shadowFloorTop * 0.3f);
    glUniform1f(_program.Uniform("uSpread"), list.contactShadowSpread);
    glUniform1f(_program.Uniform("uStrength"), list.contactShadowStrength);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Rims are tested against the scene's depth but don't write their own, so overlapping ones
    // blend instead of hiding each other.
    glDepthMask(GL_FALSE);
    glBindVertexArray(_vao);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_areas.size()));
    ++drawCalls;
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

} // namespace App
