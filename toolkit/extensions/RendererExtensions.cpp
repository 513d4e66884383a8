/*
 * Sets material colours, replaces one entry in a renderer's material list, and reads or writes
 * blend-shape weights. The blend-shape operations share one pattern: the handle is tested, then
 * InRange checks the index, and only then is the renderer called. Name forms first resolve the
 * name through GetBlendShapeIndex, whose -1 for a miss is rejected by the same range check.
 */
#include "toolkit/extensions/RendererExtensions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace Toolkit {

namespace {
// The upper bound is exclusive: with 3 shapes, 0 to 2 pass while -1 and 3 fail. It takes a
// reference, so callers must test the handle first.
bool InRange(const Engine::SkinnedMeshRenderer& r, int index) {
    return index >= 0 && index < r.BlendShapeCount();
}
} // namespace

int RendererExtensions::ColorProperty() {
    // The function-local static is initialised on the first call, not at program start, and later
    // calls reuse the identifier.
    static const int id = Engine::Material::PropertyToID("_Color");
    return id;
}

int RendererExtensions::BaseColorProperty() {
    static const int id = Engine::Material::PropertyToID("_BaseColor");
    return id;
}

void RendererExtensions::SetColor(Engine::Material& material, const Engine::Color& color) {
    // Only "_BaseColor" is tested for; the fallback is written without a check, unlike the
    // overloads that take a property.
    material.SetColor(material.HasProperty(BaseColorProperty()) ? BaseColorProperty() : ColorProperty(),
                      color);
}

void RendererExtensions::SetColor(Engine::Material& material, std::string_view shaderProp,
                                  const Engine::Color& color) {
    SetColor(material, Engine::Material::PropertyToID(shaderProp), color);
}

void RendererExtensions::SetColor(Engine::Material& material, int shaderProp, const Engine::Color& color) {
    if (material.HasProperty(shaderProp)) material.SetColor(shaderProp, color);
}

void RendererExtensions::ChangeMaterial(Engine::Renderer& renderer, const Engine::Material& material,
                                        int materialIndex) {
    // This is a copy, so replacing an entry has no effect on the renderer until SetMaterials
    // below.
    std::vector<Engine::Material> list = renderer.Materials();
    if (materialIndex >= 0 && materialIndex < static_cast<int>(list.size()))
        list[static_cast<size_t>(materialIndex)] = material;
    else
        Engine::Log::Error("Renderer doesn't have a material at " + std::to_string(materialIndex));
    renderer.SetMaterials(std::move(list));
}

void RendererExtensions::GetBlendShapeIndex(
    const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer, std::string_view blendShapeName,
    int& blendShapeIndex) {
    // The output is written on both paths, so a caller's earlier value never survives a failed
    // lookup.
    blendShapeIndex = skinnedMeshRenderer ? skinnedMeshRenderer->GetBlendShapeIndex(blendShapeName) : -1;
}

void RendererExtensions::SetBlendShapeWeight(
    const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer, int blendShapeIndex,
    float blendShapeWeight) {
    if (!skinnedMeshRenderer || !InRange(*skinnedMeshRenderer, blendShapeIndex)) return;
    // A weight of 130 is stored as 100, and -5 as 0.
    skinnedMeshRenderer->SetBlendShapeWeight(blendShapeIndex, std::clamp(blendShapeWeight, 0.f, 100.f));
}

void RendererExtensions::SetBlendShapeWeight(
    const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer, std::string_view blendShapeName,
    float blendShapeWeight) {
    int index = -1;
    GetBlendShapeIndex(skinnedMeshRenderer, blendShapeName, index);
    if (!skinnedMeshRenderer || !InRange(*skinnedMeshRenderer, index)) return;
    // Calls the renderer directly instead of the index overload, which would clamp; a weight of
    // 130 is passed on as 130.
    skinnedMeshRenderer->SetBlendShapeWeight(index, blendShapeWeight);
}

float RendererExtensions::GetBlendShapeWeight(
    const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer, int blendShapeIndex) {
    if (!skinnedMeshRenderer || !InRange(*skinnedMeshRenderer, blendShapeIndex)) return 0.f;
    return skinnedMeshRenderer->GetBlendShapeWeight(blendShapeIndex);
}

float RendererExtensions::GetBlendShapeWeight(
    const Engine::Ref<Engine::SkinnedMeshRenderer>& skinnedMeshRenderer, std::string_view blendShapeName) {
    int index = -1;
    GetBlendShapeIndex(skinnedMeshRenderer, blendShapeName, index);
    // No check is needed here, because the index overload tests both the handle and the index and
    // answers 0.
    return GetBlendShapeWeight(skinnedMeshRenderer, index);
}

} // namespace Toolkit
