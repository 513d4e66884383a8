/*
 * Collects the opaque shapes of a frame as inverse matrices with box extents, then tests the line
 * from the eye to a label against each of them in that shape's own space. Add must have run for
 * all shapes before Hides is asked. The object pointers are not owned, so the objects must outlive
 * the collection.
 */
#include "app/scene/LabelOcclusion.h"

#include <algorithm>
#include <cmath>

namespace App {

namespace {

// Whether the segment a..b passes through the box of half extents `half` round the origin (slab test).
bool SegmentHitsBox(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
    // Starting from 0..1 limits the hit to the segment, so a box beyond the label does not count.
    // From z = -2 to 2 with half extent 0.5, the z slab gives 0.375..0.625: a hit.
    float enter = 0.f, leave = 1.f;
    const glm::vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // Parallel to this slab, dividing would blow up; the segment is either outside it for good
        // or not limited by it.
        if (std::abs(d[i]) < 1e-8f) {
            if (a[i] < -half[i] || a[i] > half[i]) return false;
            continue;
        }
        float t0 = (-half[i] - a[i]) / d[i], t1 = (half[i] - a[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}

} // namespace

void LabelOcclusion::Add(const Engine::SceneObject& object, PrimitiveKind kind, const glm::mat4& model) {
    glm::vec3 half;
    switch (kind) {
    case PrimitiveKind::Plane:
    case PrimitiveKind::Quad:
        return; // surfaces, not volumes
    case PrimitiveKind::Capsule:
    case PrimitiveKind::Cylinder:
        half = {0.5f, 1.f, 0.5f};
        break;
    default:
        half = glm::vec3(0.5f);
        break;
    }
    // Must precede the inverse, which a zero determinant would fill with infinities. The absolute
    // value keeps mirrored shapes, whose determinant is negative.
    if (std::abs(glm::determinant(model)) < 1e-12f) return; // flattened to nothing
    _shapes.push_back({&object, glm::inverse(model), half});
}

bool LabelOcclusion::Hides(const glm::vec3& eye, const Engine::SceneObject& label) const {
    const glm::vec3 point = label.GetTransform().Position();
    const Engine::SceneObject* parent = label.Parent();
    for (const Shape& s : _shapes) {
        // Without the null test on parent, a root label would match every root shape, as they all
        // have a null parent.
        if (s.object == &label || (parent && (s.object == parent || s.object->Parent() == parent))) continue;
        const glm::vec3 a(s.toLocal * glm::vec4(eye, 1.f));
        const glm::vec3 b(s.toLocal * glm::vec4(point, 1.f));
        if (SegmentHitsBox(a, b, s.half)) return true;
    }
    return false;
}

} // namespace App
