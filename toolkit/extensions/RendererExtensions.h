#pragma once
// Material colours, swapping one material of a renderer, and blend-shape weights of a skinned mesh.
// The renderer receivers are weak handles (or pointers): a missing or destroyed renderer is tolerated
// where noted.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Toolkit {

class RendererExtensions {
public:
    // Identifiers of "_Color" and "_BaseColor", looked up once.
    static int ColorProperty();
    static int BaseColorProperty();

    // "_BaseColor" when the material has it, otherwise "_Color" (added when missing).
    static void SetColor(Engine::Material& material, const Engine::Color& color);
    // Only when the material has the property; otherwise nothing.
    static void SetColor(Engine::Material& material, std::string_view shaderProp, const Engine::Color& color);
    static void SetColor(Engine::Material& material, int shaderProp, const Engine::Color& color);

    // Puts `material` at `materialIndex` of the renderer's own materials; an index outside the list logs
    // "Renderer doesn't have a material at <index>" and changes nothing. The list is assigned back either
    // way.
    static void ChangeMaterial(Engine::Renderer& renderer, const Engine::Material& material,
                               int materialIndex = 0);

    // The first blend shape named exactly `blendShapeName`, or -1 (also for a missing renderer).
    static void GetBlendShapeIndex(const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer,
                                   std::string_view blendShapeName, int& blendShapeIndex);
    // By index the weight is clamped to 0 .. 100; by name it is set as given. Nothing for a missing
    // renderer or an index out of range.
    static void SetBlendShapeWeight(const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer,
                                    int blendShapeIndex, float blendShapeWeight);
    static void SetBlendShapeWeight(const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer,
                                    std::string_view blendShapeName, float blendShapeWeight);
    // 0 for a missing renderer or an index out of range.
    static float GetBlendShapeWeight(const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer,
                                     int blendShapeIndex);
    static float GetBlendShapeWeight(const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer,
                                     std::string_view blendShapeName);
};

} // namespace Toolkit
