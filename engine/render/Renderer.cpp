/*
 * Creates the default material lazily: the accessors that need a material call EnsureMaterial
 * first, so GetMaterial can take the front of the list.
 */
#include "engine/render/Renderer.h"

namespace Engine {

void Renderer::EnsureMaterial() const {
    // The list is editor data; a renderer without one still draws in its colour.
    if (materials.empty()) const_cast<Renderer*>(this)->materials.emplace_back(color);
}

std::vector<Material> Renderer::Materials() const {
    EnsureMaterial();
    return materials;
}

void Renderer::SetMaterials(std::vector<Material> list) {
    materials = std::move(list);
}

Material Renderer::GetMaterial() const {
    EnsureMaterial();
    return materials.front();
}

int Renderer::MaterialCount() const {
    EnsureMaterial();
    return static_cast<int>(materials.size());
}

void Renderer::SetColor(const Color& c) {
    color = c;
    // The returned handle shares the renderer's material, so changing this temporary changes what
    // is drawn. `color` is set first because GetMaterial may create the default material from it.
    GetMaterial().SetMainColor(c);
}

bool Renderer::IsTransparent() const {
    for (const Material& m : Materials())
        if (m.IsTransparent()) return true;
    return false;
}

} // namespace Engine
