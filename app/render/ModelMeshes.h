#pragma once
// The GPU copies of meshes: the built-in primitives' and the loaded models' parts (Engine::Models), the
// latter uploaded at their first draw. Needs a current GL context for its whole life.
#include "app/render/Gl.h"
#include "app/render/Primitives.h"

#include <vector>

namespace App {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLuint partVbo = 0; // a model's whole: the part of each vertex (ModelPart::partOf), at attribute 10
    GLsizei indexCount = 0;
    bool closed = true; // false for one-sided surfaces, drawn without culling
};

// Points float attribute `location` of the bound vertex array at `size` floats of the bound array buffer,
// `offset` bytes in, every `stride` bytes; with `divisor` 1 it steps per instance.
void SetFloatAttribute(GLuint location, GLint size, GLsizei stride, size_t offset, GLuint divisor = 0);

// Uploads the mesh with positions at attribute 0 and normals at 1.
GpuMesh UploadMesh(const MeshData& data);
void DestroyMesh(GpuMesh& mesh);

class ModelMeshes {
public:
    ModelMeshes() = default;
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;
    ~ModelMeshes();

    // The mesh of a model part or whole, uploaded at the first call.
    const GpuMesh& Get(int part);

private:
    std::vector<GpuMesh> _parts; // by part identifier; indexCount 0 until uploaded
};

} // namespace App
