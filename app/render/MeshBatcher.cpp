/*
 * Turns a list of mesh instances into few instanced draws. Draw gives each instance an integer key
 * for its mesh and winding, sorts by key unless the order matters, writes the per-instance data
 * into one shared buffer in that order, and issues one draw per run of equal keys. Init must come
 * first: it creates that buffer, the primitive meshes and the palette texture. SetPalette refills
 * the palette, whose texels the instances refer to by index.
 */
#include "app/render/MeshBatcher.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cstddef>

namespace App {
namespace {

// Mesh numbers below this index _meshes; from here up, the rest after subtracting it is the part
// passed to ModelMeshes::Get.
constexpr int ModelBatchBase = PrimitiveKindCount * PrimitiveDetailCount; // batch meshes of models

// The determinant is negative when an odd number of axes is flipped: scale (-1, 1, 1) mirrors,
// (-1, -1, 1) is only a rotation.
bool Mirrored(const glm::mat4& m) {
    return glm::determinant(glm::mat3(m)) < 0.f;
}

} // namespace

MeshBatcher::~MeshBatcher() {
    // Zero until Init has run, in which case there is nothing to delete and no GL call is made.
    if (!_instanceVbo) return;
    for (auto& m : _meshes)
        DestroyMesh(m);
    glDeleteBuffers(1, &_instanceVbo);
    glDeleteTextures(1, &_palette);
}

void MeshBatcher::Init() {
    glGenBuffers(1, &_instanceVbo);
    for (int i = 0; i < PrimitiveKindCount * PrimitiveDetailCount; ++i) {
        const auto kind = static_cast<PrimitiveKind>(i / PrimitiveDetailCount);
        const int detail = i % PrimitiveDetailCount;
        if (detail > 0 && !HasDetailLevels(kind)) continue;
        _meshes[static_cast<size_t>(i)] = UploadMesh(BuildPrimitive(kind, detail));
    }
    glGenTextures(1, &_palette);
    glBindTexture(GL_TEXTURE_2D, _palette);
    // Read texel by texel: a float texture needs no filtering, which WebGL2 would not give it.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // _paletteRows is still 0 here, so even an empty palette allocates one row of zeros and the
    // texture has storage from the start.
    SetPalette({});
}

void MeshBatcher::SetPalette(const std::vector<glm::vec4>& colours) {
    // Rounds up to whole rows, at least one: 256 colours take 1 row, 257 take 2. The upload reads
    // full rows, so the texels are padded to match.
    const int rows = std::max(1, static_cast<int>((colours.size() + PaletteWidth - 1) / PaletteWidth));
    _paletteTexels.assign(colours.begin(), colours.end());
    _paletteTexels.resize(static_cast<size_t>(rows) * PaletteWidth, glm::vec4(0.f));
    glActiveTexture(GL_TEXTURE0 + PaletteUnit);
    glBindTexture(GL_TEXTURE_2D, _palette);
    // The texture only grows. A smaller palette overwrites the first rows and leaves old texels
    // below them.
    if (rows > _paletteRows) {
        _paletteRows = rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, PaletteWidth, rows, 0, GL_RGBA, GL_FLOAT, _paletteTexels.data());
    } else if (!colours.empty()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, PaletteWidth, rows, GL_RGBA, GL_FLOAT, _paletteTexels.data());
    }
    // Back to unit 0, so that a later bind which selects no unit does not replace the palette.
    glActiveTexture(GL_TEXTURE0);
}

void MeshBatcher::Draw(const std::vector<const MeshInstance*>& items, bool sortedRuns, const DetailScale& scale,
                       const GlProgram& program) {
    if (items.empty()) return;
    // Batch key: mesh (primitive and level of detail, or model), mirroring.
    _batched.clear();
    _batched.reserve(items.size());
    for (const MeshInstance* m : items) {
        int detail = 0;
        if (HasDetailLevels(m->kind)) {
            const float w = glm::dot(scale.wRow, m->model[3]);
            // A centre at or behind the eye has w <= 0; the clamp turns that into a huge radius
            // and so the finest level. Radius 0.5 with 1000 pixels at unit w and w = 50 gives 10
            // pixels, level 2.
            detail = DetailForRadius(RoundRadius(*m) * scale.pixelsAtUnitW / std::max(w, 1e-4f));
        }
        const int mesh = m->kind == PrimitiveKind::Model
                             ? ModelBatchBase + m->part
                             : static_cast<int>(m->kind) * PrimitiveDetailCount + detail;
        // The lowest bit holds the mirroring: mesh 7 mirrored is key 15, and 15 / 2 and 15 % 2
        // give both back below.
        _batched.emplace_back(mesh * 2 + (Mirrored(m->model) ? 1 : 0), m);
    }
    // With sortedRuns the keys A A B A stay as they are and take three draws; sorted, they take
    // two.
    if (!sortedRuns)
        std::stable_sort(_batched.begin(), _batched.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    _instances.clear();
    _instances.reserve(_batched.size());
    // Filled in key order, so each run is one contiguous range of the buffer. The inverse
    // transpose keeps normals perpendicular to the surface under uneven scale.
    for (const auto& [key, m] : _batched) {
        glm::mat3 n = glm::inverseTranspose(glm::mat3(m->model));
        _instances.push_back({m->model, n[0], n[1], n[2], m->colour, static_cast<float>(m->palette)});
    }
    glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
    // Fresh storage without data lets the driver keep the old one for draws still reading it,
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instances.size() * sizeof(InstanceData)), nullptr,
                 GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(_instances.size() * sizeof(InstanceData)),
                    _instances.data());

    const GLint twoSided = program.Uniform("uTwoSided");
    for (size_t start = 0; start < _batched.size();) {
        const int key = _batched[start].first;
        size_t end = start + 1;
        while (end < _batched.size() && _batched[end].first == key)
            ++end;
        // Get may upload a mesh, which changes the bound vertex array and array buffer, so it has
        // to run before the bindings below.
        const GpuMesh& mesh = key / 2 >= ModelBatchBase ? _models.Get(key / 2 - ModelBatchBase)
                                                        : _meshes[static_cast<size_t>(key / 2)];
        const bool mirrored = key % 2 == 1;
        if (mesh.closed)
            glEnable(GL_CULL_FACE);
        else
            glDisable(GL_CULL_FACE);
        glUniform1i(twoSided, mesh.closed ? 0 : 1);
        // Meshes wind counter-clockwise in a right-handed sense, which the left-handed view shows
        // clockwise; a mirroring model matrix flips that once more.
        glFrontFace(mirrored ? GL_CCW : GL_CW);
        glBindVertexArray(mesh.vao);
        // glVertexAttribPointer records the array buffer bound at the time, and an upload in Get
        // leaves its own bound.
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        // GL 3.3 has no base instance for draws, so the attributes are pointed at the run's first
        // instance instead: a run starting at 3 begins 3 * sizeof(InstanceData) bytes in.
        size_t base = start * sizeof(InstanceData);
        // A mat4 attribute takes four locations, here 2 to 5, one column each.
        for (GLuint c = 0; c < 4; ++c)
            SetFloatAttribute(2 + c, 4, sizeof(InstanceData),
                              base + offsetof(InstanceData, model) + c * sizeof(glm::vec4), 1);
        SetFloatAttribute(6, 3, sizeof(InstanceData), base + offsetof(InstanceData, normal0), 1);
        SetFloatAttribute(7, 3, sizeof(InstanceData), base + offsetof(InstanceData, normal1), 1);
        SetFloatAttribute(8, 3, sizeof(InstanceData), base + offsetof(InstanceData, normal2), 1);
        SetFloatAttribute(9, 4, sizeof(InstanceData), base + offsetof(InstanceData, colour), 1);
        // Location 10 is left out: it carries the per-vertex part index of whole models.
        SetFloatAttribute(11, 1, sizeof(InstanceData), base + offsetof(InstanceData, palette), 1);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(end - start));
        ++_drawCalls;
        start = end;
    }
    glFrontFace(GL_CW);
}

} // namespace App
