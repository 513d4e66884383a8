#pragma once
// Draws mesh instances batched by mesh: one instanced draw per primitive and level of detail, or per
// model mesh, and per winding. A model drawn whole takes its parts' colours from a palette texture that
// holds the frame's RenderList::modelColours, so all of its parts take one draw. Needs a current GL context
// for its whole life.
#include "app/render/GlProgram.h"
#include "app/render/ModelMeshes.h"
#include "app/render/Primitives.h"
#include "app/render/RenderList.h"

#include <array>
#include <utility>
#include <vector>

namespace App {

// How large an instance is on the target, for its level of detail: its round radius times
// `pixelsAtUnitW`, over its clip w (the dot of `wRow` with its centre).
struct DetailScale {
    glm::vec4 wRow;
    float pixelsAtUnitW;
};

class MeshBatcher {
public:
    // Colours a row of the palette texture; the mesh program reads a model part's colour at
    // (index % PaletteWidth, index / PaletteWidth).
    static constexpr int PaletteWidth = 256;
    // The texture unit the palette is bound to.
    static constexpr int PaletteUnit = 2;

    MeshBatcher() = default;
    MeshBatcher(const MeshBatcher&) = delete;
    MeshBatcher& operator=(const MeshBatcher&) = delete;
    ~MeshBatcher();

    void Init();
    // The built-in primitive's mesh.
    const GpuMesh& Primitive(PrimitiveKind kind, int detail = 0) const {
        return _meshes[static_cast<size_t>(kind) * PrimitiveDetailCount + static_cast<size_t>(detail)];
    }
    // Uploads the frame's model colours and binds them at PaletteUnit.
    void SetPalette(const std::vector<glm::vec4>& colours);
    // Draws `items` with `program` in use. Opaque draws may be regrouped freely; with `sortedRuns`
    // (transparent ones) the order is kept and only neighbours sharing a mesh are batched.
    void Draw(const std::vector<const MeshInstance*>& items, bool sortedRuns, const DetailScale& scale,
              const GlProgram& program);

    // Instanced draws since the last ResetDrawCalls.
    int DrawCalls() const { return _drawCalls; }
    void ResetDrawCalls() { _drawCalls = 0; }

private:
    struct InstanceData {
        glm::mat4 model;
        glm::vec3 normal0, normal1, normal2;
        glm::vec4 colour;
        float palette;
    };

    std::array<GpuMesh, PrimitiveKindCount * PrimitiveDetailCount> _meshes{}; // by kind, then level of detail
    ModelMeshes _models; // batch meshes past the primitives' are models and their parts
    GLuint _instanceVbo = 0;
    GLuint _palette = 0;
    int _paletteRows = 0;
    std::vector<glm::vec4> _paletteTexels;
    std::vector<std::pair<int, const MeshInstance*>> _batched; // batch key, instance
    std::vector<InstanceData> _instances;
    int _drawCalls = 0;
};

} // namespace App
