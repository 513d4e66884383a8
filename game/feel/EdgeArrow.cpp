/*
 * Works out where an arrow at the screen's border must stand to point at a world position, then
 * applies the result to the UI. The placement takes all its inputs as arguments and touches no
 * scene object; the wrapper supplies the main camera and screen size and switches the arrow's
 * object on or off.
 */
#include "game/feel/EdgeArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Screen.h"

namespace Project::Scripts::Feel {

EdgeArrowPlace PlaceEdgeArrow(const Engine::Camera& camera, Engine::Vec2 size, const Engine::Vec3& point,
                              float unit, const EdgeArrowMargins& margins) {
    EdgeArrowPlace place;
    const Engine::Vec3 screen = camera.WorldToScreenPoint(point);
    const bool behind = screen.z < 0.f;
    const float viewTop = size.y - margins.coveredTop * unit;
    place.inView = !behind && screen.x >= 0.f && screen.y >= 0.f && screen.x <= size.x && screen.y <= viewTop;
    if (place.inView) return place;
    // On a 1080 by 1920 screen with unit 1 and the default margins, the inner area runs from (110,
    // 110) to (970, 1440).
    const Engine::Vec2 lo(margins.side * unit), hi = size - Engine::Vec2(margins.side, margins.top) * unit;
    const Engine::Vec2 centre = (lo + hi) * 0.5f;
    Engine::Vec2 dir = Engine::Vec2(screen.x, screen.y) - centre;
    if (behind) dir = -dir;
    // A point on the area's middle gives no direction, so the arrow falls back to pointing down.
    if (glm::length(dir) < 1e-3f) dir = Engine::Vec2(0.f, -1.f);
    const Engine::Vec2 half = glm::max((hi - lo) * 0.5f, Engine::Vec2(1.f));
    // The smaller ratio is the border reached first; the lower limits keep a zero component from
    // dividing by zero.
    const float k =
        std::min(half.x / std::max(std::abs(dir.x), 1e-3f), half.y / std::max(std::abs(dir.y), 1e-3f));
    place.centre = centre + dir * k;
    // Compares the direction's slope with the area's diagonal, cross-multiplied to avoid a
    // division.
    const bool horizontal = std::abs(dir.x) * half.y > std::abs(dir.y) * half.x;
    place.glyph = horizontal ? (dir.x > 0.f ? "\u2192" : "\u2190") : (dir.y > 0.f ? "\u2191" : "\u2193");
    return place;
}

bool PointFromScreenEdge(Engine::RectTransform& arrow, Engine::Text* glyph, const Engine::Vec3& point,
                         const EdgeArrowMargins& margins) {
    const Engine::Camera* camera = Engine::Camera::Main();
    const Engine::Vec2 size(static_cast<float>(Engine::Screen::Width()),
                            static_cast<float>(Engine::Screen::Height()));
    if (!camera || size.x <= 0.f || size.y <= 0.f) return false;
    const EdgeArrowPlace place = PlaceEdgeArrow(*camera, size, point, arrow.UnitScale().y, margins);
    arrow.GetSceneObject().SetActive(!place.inView);
    if (place.inView) return false;
    arrow.SetScreenPivot(place.centre);
    if (glyph) glyph->text = place.glyph;
    return true;
}

} // namespace Project::Scripts::Feel
