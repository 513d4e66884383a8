#pragma once
// An arrow at the screen's edge towards a place in the world that is out of view: the tutorial's and the
// goal pointer's. The arrow stands on the border of an inner area of the screen (margins from the sides
// and the bottom, a larger one from the top, clear of the HUD), where the line from that area's middle
// to the place crosses it; a place behind the camera is pointed at mirrored. Its glyph is the arrow
// character of the border it stands on.
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Project::Scripts::Feel {

struct EdgeArrowPlace {
    bool inView = true;       // the place is on screen: no arrow
    Engine::Vec2 centre{0.f}; // the arrow's middle, in screen points (y up)
    const char* glyph = "";
};

// Margins in canvas units, `unit` screen points each. `coveredTop`: the height at the screen's top
// that hides the view (a bar); a place under it is out of view.
struct EdgeArrowMargins {
    float side = 110.f;
    float top = 480.f;
    float coveredTop = 0.f;
};

EdgeArrowPlace PlaceEdgeArrow(const Engine::Camera& camera, Engine::Vec2 screen, const Engine::Vec3& point,
                              float unit, const EdgeArrowMargins& margins);

// Shows `arrow` (and turns `glyph` to the right character) while `point` is out of view of the main
// camera, hides it otherwise. Returns whether it shows; without a main camera or screen it changes nothing
// and returns false.
bool PointFromScreenEdge(Engine::RectTransform& arrow, Engine::Text* glyph, const Engine::Vec3& point,
                         const EdgeArrowMargins& margins);

} // namespace Project::Scripts::Feel
