#pragma once
// Base of the components that draw a model: its primitive shape (size and offset in the object's space)
// and its list of own material instances. The renderer in the application draws every enabled renderer
// on an active object; a renderer counts as transparent while any of its materials has an alpha below 1.
//
// Data: "shape": "Capsule", "size": [1, 2, 1], "offset": [0, 1, 0], "model": "models/seat.glb" (drawn in
// place of the shape when given and readable, see Model.h), and either "color": "#FFCC00" (the
// colour of the one default material) or "materials": [ material, ... ] (see Material.h).
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/data/FieldRegistry.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"

namespace Engine {

enum class PrimitiveShape { Cube = 0, Sphere = 1, Capsule = 2, Cylinder = 3, Cone = 4, Plane = 5, Quad = 6 };

template <> struct EnumNames<PrimitiveShape> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, PrimitiveShape> names[] = {
        {"Cube", PrimitiveShape::Cube},       {"Sphere", PrimitiveShape::Sphere},
        {"Capsule", PrimitiveShape::Capsule}, {"Cylinder", PrimitiveShape::Cylinder},
        {"Cone", PrimitiveShape::Cone},       {"Plane", PrimitiveShape::Plane},
        {"Quad", PrimitiveShape::Quad}};
};

class Renderer : public Component {
public:
    PrimitiveShape shape = PrimitiveShape::Cube;
    Vec3 size{
        1.f}; // extents of the shape in the object's space (a Plane/Quad lies flat/upright with y/z unused)
    Vec3 offset{0.f};             // centre of the shape in the object's space
    Color color = Color::White(); // the default material's "_Color" when `materials` is empty
    std::string model;            // a model file under the assets folder; empty draws the shape
    std::vector<Material> materials;

    // The renderer's own materials (made from `color` when none were given; the default material is made
    // at the first of these calls, so set `color` before). Changing one changes this
    // renderer; the list itself is a copy, as in SetMaterials(Materials()) round trips.
    std::vector<Material> Materials() const;
    void SetMaterials(std::vector<Material> list);
    // The first material (made from `color` when none were given).
    Material GetMaterial() const;
    int MaterialCount() const;
    bool IsTransparent() const;

    // Sets `color` and the first material's main colour.
    void SetColor(const Color& c);

protected:
    template <class R> static void RendererFields(Fields<R>& f) {
        f.Field("shape", &Renderer::shape);
        f.Field("size", &Renderer::size);
        f.Field("offset", &Renderer::offset);
        f.Field("color", &Renderer::color);
        f.Field("model", &Renderer::model);
        f.Field("materials", &Renderer::materials);
    }

private:
    void EnsureMaterial() const;
};

} // namespace Engine
