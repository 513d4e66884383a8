#pragma once
// The GPU copies of meshes: the built-in primitives' and the loaded models' parts (Engine::Models), the
// latter uploaded at their first draw. Needs a current GL context for its whole life.
#include "app/render/Gl.h"
#include "app/render/Primitives.h"

#include <vector>

namespace App {

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    GLsizei indexCount = 0;
    bool closed = true; // false for one-sided surfaces, drawn without culling
};

// Uploads the mesh with positions at attribute 0 and normals at 1.
GpuMesh UploadMesh(const MeshData& data);
void DestroyMesh(GpuMesh& mesh);

class ModelMeshes {
public:
    ModelMeshes() = default;
    ModelMeshes(const ModelMeshes&) = delete;
    ModelMeshes& operator=(const ModelMeshes&) = delete;
    ~ModelMeshes();

    // The mesh of a model part, uploaded at the first call.
    const GpuMesh& Get(int part);

private:
    std::vector<GpuMesh> _parts; // by part identifier; indexCount 0 until uploaded
};

} // namespace App
