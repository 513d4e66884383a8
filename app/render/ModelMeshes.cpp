/*
 * Creates and frees the vertex arrays and buffers of meshes. UploadMesh serves both the built-in
 * primitives and the model parts; ModelMeshes::Get calls it the first time a part is asked for and
 * returns the stored mesh afterwards. A nonzero vao marks a mesh as uploaded, for Get and
 * DestroyMesh alike.
 */
#include "app/render/ModelMeshes.h"

#include "engine/render/Model.h"

#include <cstddef>

namespace App {

void SetFloatAttribute(GLuint location, GLint size, GLsizei stride, size_t offset, GLuint divisor) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, divisor);
}

GpuMesh UploadMesh(const MeshData& data) {
    GpuMesh m;
    m.closed = data.closed;
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ebo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    SetFloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
    SetFloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
    // The vertex array remembers this binding, so it must be bound already; a draw then needs only
    // the vao.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    return m;
}

void DestroyMesh(GpuMesh& m) {
    // Entries never uploaded are skipped, and the reset at the end makes a second call harmless.
    if (!m.vao) return;
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ebo);
    if (m.partVbo) glDeleteBuffers(1, &m.partVbo);
    m = GpuMesh{};
}

ModelMeshes::~ModelMeshes() {
    for (GpuMesh& m : _parts)
        DestroyMesh(m);
}

const GpuMesh& ModelMeshes::Get(int part) {
    // Part 5 as the first request makes six entries, five of them empty. Growing moves the
    // entries, so a reference from an earlier call must not be kept across this one.
    if (part >= static_cast<int>(_parts.size())) _parts.resize(static_cast<size_t>(part) + 1);
    GpuMesh& mesh = _parts[static_cast<size_t>(part)];
    if (!mesh.vao) {
        const Engine::ModelPart& source = Engine::Models::Part(part);
        MeshData data;
        data.vertices.reserve(source.positions.size());
        for (size_t i = 0; i < source.positions.size(); ++i)
            data.vertices.push_back({source.positions[i], source.normals[i]});
        data.indices = source.indices;
        mesh = UploadMesh(data);
        // Only a source with partOf gets this extra buffer, its part numbers converted to the
        // floats that SetFloatAttribute describes.
        if (!source.partOf.empty()) {
            std::vector<float> parts(source.partOf.begin(), source.partOf.end());
            glGenBuffers(1, &mesh.partVbo);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.partVbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(parts.size() * sizeof(float)), parts.data(),
                         GL_STATIC_DRAW);
            // UploadMesh left mesh.vao bound, so attribute 10 is recorded in this mesh's vertex
            // array.
            SetFloatAttribute(10, 1, sizeof(float), 0);
        }
    }
    return mesh;
}

} // namespace App
