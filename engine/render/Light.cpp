/*
 * Derives a light's direction from its transform at each call and finds the main light by linear
 * search.
 */
#include "engine/render/Light.h"

#include "engine/scene/Scene.h"

namespace Engine {

Vec3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main(const Scene& scene) {
    for (Light* l : scene.FindObjectsOfType<Light>())
        if (l->lightType == LightType::Directional) return l;
    return nullptr;
}

} // namespace Engine
