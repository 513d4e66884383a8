#pragma once
// A renderer of a deformable model: a shared mesh with named blend shapes, each with a weight on this
// renderer (0 = not applied, 100 = fully applied; other values are allowed and left to the drawing).
//
// Data: "mesh": { "name": "Body", "blendShapes": ["Fat", "Smile"] }, "blendShapeWeights": [0, 40],
// plus the fields of Renderer.h.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Renderer.h"

namespace Engine {

struct Mesh {
    std::string name;
    std::vector<std::string> blendShapes;

    static void Reflect(Fields<Mesh>& f) {
        f.Field("name", &Mesh::name);
        f.Field("blendShapes", &Mesh::blendShapes);
    }
};

class SkinnedMeshRenderer : public Renderer {
public:
    Mesh mesh;
    std::vector<float> blendShapeWeights; // by blend-shape index; missing entries weigh 0

    const Mesh& SharedMesh() const { return mesh; }
    int BlendShapeCount() const { return static_cast<int>(mesh.blendShapes.size()); }
    // Index of the first blend shape named exactly `name`, or -1.
    int GetBlendShapeIndex(std::string_view name) const;
    const std::string& GetBlendShapeName(int index) const;
    // 0 for an index outside 0 .. count - 1.
    float GetBlendShapeWeight(int index) const;
    // Logs an error and changes nothing for an index outside 0 .. count - 1.
    void SetBlendShapeWeight(int index, float weight);

    static void Reflect(Fields<SkinnedMeshRenderer>& f) {
        RendererFields(f);
        f.Field("mesh", &SkinnedMeshRenderer::mesh);
        f.Field("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights);
    }
};

} // namespace Engine
