#pragma once
// Hides world labels behind solid geometry as the rest of the scene is hidden: a label whose anchor the
// eye cannot see past an opaque volume (cube, sphere, capsule, cylinder, cone; tested as its box) is left
// out of the frame. The label's own object, its parent and its parent's other children do not count, so
// a sign on a machine is not hidden by that machine.
#include <vector>

#include "app/render/RenderList.h"
#include "engine/scene/SceneObject.h"

namespace App {

class LabelOcclusion {
public:
    // An opaque shape of this frame (model as the renderer draws it).
    void Add(const Engine::SceneObject& object, PrimitiveKind kind, const glm::mat4& model);
    // Whether a shape stands between `eye` and the label's object.
    bool Hides(const glm::vec3& eye, const Engine::SceneObject& label) const;
    size_t Count() const { return _shapes.size(); }

private:
    struct Shape {
        const Engine::SceneObject* object;
        glm::mat4 toLocal; // world to the unit shape's space
        glm::vec3 half;    // half extents of the unit shape's box
    };
    std::vector<Shape> _shapes;
};

} // namespace App
