#pragma once
// A light. The renderer lights the scene with the first active directional light, shining along its
// object's forward axis.
#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/scene/Component.h"

namespace Engine {

class Scene;

enum class LightType { Directional = 0, Point = 1 };

template <> struct EnumNames<LightType> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, LightType> names[] = {{"Directional", LightType::Directional},
                                                                  {"Point", LightType::Point}};
};

class Light : public Component {
public:
    LightType lightType = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.f;
    float range = 10.f; // of a point light

    // The direction the light shines in (world).
    Vec3 Direction() const;
    // The first enabled directional light on an active object of the scene, or null.
    static Light* Main(const Scene& scene);

    static void Reflect(Fields<Light>& f) {
        f.Field("lightType", &Light::lightType);
        f.Field("color", &Light::color);
        f.Field("intensity", &Light::intensity).Range(0, 8);
        f.Field("range", &Light::range);
    }
};

} // namespace Engine
