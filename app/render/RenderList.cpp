/*
 * Derives the view and projection matrices from a camera, empties a frame's lists, and works out
 * how canvas units map to window pixels. A camera uses either its position, rotation and lens
 * fields or a ready-made pair of matrices, and useMatrices switches both getters together. LookAt
 * goes back to the fields.
 */
#include "app/render/RenderList.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>

#include <cmath>

namespace App {

void RenderCamera::LookAt(const glm::vec3& eye, const glm::vec3& target) {
    position = eye;
    // Columns of the camera's rotation are its right, up and forward axes (left-handed: right = up x fwd).
    glm::vec3 forward = glm::normalize(target - eye);
    glm::vec3 right = glm::cross(glm::vec3(0.f, 1.f, 0.f), forward);
    // Looking straight up or down makes the cross product vanish, and normalising it would give
    // NaN; any horizontal axis serves as right then.
    if (glm::dot(right, right) < 1e-8f) right = glm::vec3(1.f, 0.f, 0.f);
    right = glm::normalize(right);
    glm::vec3 up = glm::cross(forward, right);
    rotation = glm::quat_cast(glm::mat3(right, up, forward));
    useMatrices = false;
}

glm::mat4 RenderCamera::ViewMatrix() const {
    if (useMatrices) return view;
    glm::mat4 world = glm::translate(glm::mat4(1.f), position) * glm::mat4_cast(rotation);
    return glm::inverse(world);
}

glm::mat4 RenderCamera::ProjectionMatrix(float aspect) const {
    if (useMatrices) return projection;
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

void RenderList::Clear() {
    opaque.clear();
    modelColours.clear();
    transparent.clear();
    particles.clear();
    videos.clear();
    labels.clear();
    ui.elements.clear();
}

CanvasTransform ComputeCanvasTransform(const UiCanvas& canvas, glm::ivec2 viewport) {
    CanvasTransform t;
    t.canvasSize = glm::vec2(viewport);
    if (canvas.referenceSize.x <= 0.f || canvas.referenceSize.y <= 0.f || viewport.x <= 0 || viewport.y <= 0)
        return t;
    // Blend in log space so that halving one side and doubling the other cancel out.
    float logW = std::log2(viewport.x / canvas.referenceSize.x);
    float logH = std::log2(viewport.y / canvas.referenceSize.y);
    float m = glm::clamp(canvas.matchWidthOrHeight, 0.f, 1.f);
    // With reference 1080x1920, window 540x3840 and match 0.5, the logs are -1 and 1, so the blend
    // is 0 and the scale 1.
    t.scale = std::exp2(logW + (logH - logW) * m);
    t.canvasSize = glm::vec2(viewport) / t.scale;
    return t;
}

} // namespace App
