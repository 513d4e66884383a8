/*
 * Keeps blend shape weights in a list parallel to the mesh's shape names, matched by index. The
 * list may be shorter than the names, so reads check both lengths and writes extend it first.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"

namespace Engine {

int SkinnedMeshRenderer::GetBlendShapeIndex(std::string_view name) const {
    for (size_t i = 0; i < mesh.blendShapes.size(); ++i)
        if (mesh.blendShapes[i] == name) return static_cast<int>(i);
    return -1;
}

const std::string& SkinnedMeshRenderer::GetBlendShapeName(int index) const {
    static const std::string none;
    return index >= 0 && index < BlendShapeCount() ? mesh.blendShapes[static_cast<size_t>(index)] : none;
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    // With three shapes and weights [0, 40], index 2 is valid but has no entry yet and reads as 0.
    if (index < 0 || index >= BlendShapeCount() || static_cast<size_t>(index) >= blendShapeWeights.size())
        return 0.f;
    return blendShapeWeights[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= BlendShapeCount()) {
        Log::Error("SkinnedMeshRenderer on '" + GetSceneObject().Name() + "' has no blend shape " +
                   std::to_string(index) + " (it has " + std::to_string(BlendShapeCount()) + ")");
        return;
    }
    // Grows to the full shape count at once, keeping existing weights and filling the rest with 0.
    if (blendShapeWeights.size() < mesh.blendShapes.size())
        blendShapeWeights.resize(mesh.blendShapes.size(), 0.f);
    blendShapeWeights[static_cast<size_t>(index)] = weight;
}

} // namespace Engine
