#pragma once
// Draws its object as a primitive shape with its materials (see Renderer.h).
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    static void Reflect(Fields<MeshRenderer>& f) { RendererFields(f); }
};

} // namespace Engine
