/*
 * Builds the marking from primitive child objects once at start, measured from the object's
 * trigger box, and afterwards only recolours them. Each frame the components beside it decide
 * whether the place wants something, and a repaint follows when that answer changes. The static
 * helpers read the same rectangle, so other code can aim at or test the area that is drawn.
 */
#include "game/feel/FloorMarking.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/TrashArea.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/Zone.h"

namespace Project::Scripts::Feel {

using Elements::StackType;
using Engine::Vec3;

void FloorMarking::Reflect(Engine::Fields<FloorMarking>& f) {
    f.Field("color", &FloorMarking::color);
    f.Field("fillColor", &FloorMarking::fillColor);
    f.Field("highlightColor", &FloorMarking::highlightColor);
    f.Field("lineWidth", &FloorMarking::lineWidth).Min(0);
    f.Field("lift", &FloorMarking::lift).Min(0);
    f.Field("iconShape", &FloorMarking::iconShape);
    f.Field("iconSize", &FloorMarking::iconSize);
    f.Field("iconOffset", &FloorMarking::iconOffset);
    f.Field("iconColor", &FloorMarking::iconColor);
}

// The piece is parented to the marked object and placed in its local space, so it moves and turns
// with it.
Engine::Renderer& FloorMarking::Piece(const char* name, Engine::PrimitiveShape shape, Vec3 size, Vec3 at) {
    Engine::SceneObject& piece = GetScene().CreateObject(name, &GetSceneObject());
    piece.GetTransform().SetLocalPosition(at);
    auto& renderer = piece.AddComponent<Engine::MeshRenderer>();
    renderer.shape = shape;
    renderer.size = size;
    return renderer;
}

// Takes the first box that is a trigger; solid boxes on the same object are passed over.
const Engine::BoxCollider* FloorMarking::Trigger() const {
    for (const auto* box : GetSceneObject().GetComponents<Engine::BoxCollider>())
        if (box->IsTrigger()) return box;
    return nullptr;
}

// The result packs z into y and w: a centre of (1, 0, 0) and a size of (2, 1, 4) give (0, -2, 2,
// 2).
Engine::Vec4 FloorMarking::Footprint() const {
    const auto* trigger = Trigger();
    if (!trigger) return Engine::Vec4(0.f);
    const Vec3 c = trigger->Center(), s = trigger->Size();
    return {c.x - s.x / 2, c.z - s.z / 2, c.x + s.x / 2, c.z + s.z / 2};
}

// The middle is taken at local height 0, whatever the height of the trigger. A marking without a
// trigger has a zero rectangle, which leads back to the object's origin.
Engine::Vec3 FloorMarking::MarkedPoint(const Engine::SceneObject& place) {
    if (const auto* marking = place.GetComponent<FloorMarking>()) {
        const Engine::Vec4 box = marking->Footprint();
        return place.GetTransform().TransformPoint({(box.x + box.z) / 2, 0.f, (box.y + box.w) / 2});
    }
    return place.GetTransform().Position();
}

// The point is brought into the object's space first, so a rotated place is tested along its own
// axes. Height is ignored and the borders count as inside.
bool FloorMarking::OnMarking(const Engine::SceneObject& place, const Vec3& world) {
    const auto* marking = place.GetComponent<FloorMarking>();
    if (!marking) return false;
    const Engine::Vec4 box = marking->Footprint();
    const Vec3 p = place.GetTransform().InverseTransformPoint(world);
    return p.x >= box.x && p.x <= box.z && p.z >= box.y && p.z <= box.w;
}

// Without a trigger no piece is made, yet Update still tracks the wanted state.
void FloorMarking::Start() {
    const auto* trigger = Trigger();
    if (!trigger) return;
    const Vec3 c = trigger->Center(), s = trigger->Size();
    // Every piece stays inside the trigger's floor rectangle: the outline runs along its inner edge.
    const float w = std::min({lineWidth, s.x / 2, s.z / 2});
    // A minimum height keeps the pieces from becoming flat when `lift` is 0.
    const float h = std::max(lift, 0.01f);
    const float y = h / 2;
    // N and S span the full width while E and W are shortened by both line widths, so the corners
    // don't overlap: a depth of 3 with a line of 0.1 gives side pieces 2.8 long.
    _outline = {
        Piece("MarkN", Engine::PrimitiveShape::Cube, {s.x, h, w}, {c.x, y, c.z + s.z / 2 - w / 2}),
        Piece("MarkS", Engine::PrimitiveShape::Cube, {s.x, h, w}, {c.x, y, c.z - s.z / 2 + w / 2}),
        Piece("MarkE", Engine::PrimitiveShape::Cube, {w, h, s.z - 2 * w}, {c.x + s.x / 2 - w / 2, y, c.z}),
        Piece("MarkW", Engine::PrimitiveShape::Cube, {w, h, s.z - 2 * w}, {c.x - s.x / 2 + w / 2, y, c.z}),
    };
    // The fill's top a little under the outline's, both clear of a carpet's top below `lift`.
    _fill = Piece("MarkFill", Engine::PrimitiveShape::Cube, {s.x - 2 * w, h * 0.9f, s.z - 2 * w},
                  {c.x, h * 0.45f, c.z});
    if (iconSize.x > 0.f && iconSize.z > 0.f) {
        // Inside the outline, however the data places it.
        const float rx = std::max(0.f, s.x / 2 - w - iconSize.x / 2);
        const float rz = std::max(0.f, s.z / 2 - w - iconSize.z / 2);
        const Vec3 size(std::min(iconSize.x, s.x - 2 * w), iconSize.y, std::min(iconSize.z, s.z - 2 * w));
        // With a trigger 2 wide, a line of 0.1 and an icon 0.6 wide, the offset may reach 0.6
        // either way, so 0.9 becomes 0.6. The ranges are never negative, which clamp needs for its
        // bounds to be in order.
        const Vec3 at(c.x + std::clamp(iconOffset.x, -rx, rx), h + size.y / 2,
                      c.z + std::clamp(iconOffset.z, -rz, rz));
        // The icon is not kept in a member, so Paint never changes its colour.
        Piece("MarkIcon", iconShape, size, at).SetColor(iconColor);
    }
    Paint();
}

// The first matching component decides, and later kinds are not looked at. The carrier is searched
// for again on each call until one is found, then reused.
bool FloorMarking::Wants() {
    if (!_carrier) _carrier = GetScene().FindObjectOfType<Player::PlayerStackOrderer>();
    auto carries = [this](StackType type) { return _carrier && _carrier->GetLastStackIndex(type) >= 0; };
    if (const auto* counter = GetComponent<Areas::FoodDropArea>())
        return (counter->TempPopcornNeeds() > 0 && carries(StackType::Popcorn)) ||
               (counter->TempColaNeeds() > 0 && carries(StackType::Cola));
    if (const auto* projector = GetComponent<Areas::FilmRollDropArea>())
        return projector->TempFilmRollNeed() > 0 && carries(StackType::FilmRoll);
    if (GetComponent<Areas::TrashArea>()) return _carrier && _carrier->GetStackCount() > 0;
    // Any positive balance counts here; the price still due is not compared.
    if (GetComponent<Zones::Zone>() || GetComponent<Upgrades::UpgradeStation>())
        return Player::PlayerMoney::CurrentMoney() > 0;
    return false; // a supply pad gives; it wants nothing
}

void FloorMarking::Update() {
    const bool wanted = Wants();
    // `_painted` lets the first call through even when nothing is wanted yet.
    if (_painted && wanted == _wanted) return;
    _wanted = wanted;
    Paint();
}

void FloorMarking::Paint() {
    _painted = true;
    const Engine::Color line = _wanted ? highlightColor : color;
    for (auto& piece : _outline)
        if (piece) piece->SetColor(line);
    if (_fill) {
        Engine::Color fill = fillColor;
        // The alpha is raised to at least 0.45 so the highlight shows: the default 0.25 becomes
        // 0.45, while a denser fill keeps its own.
        if (_wanted)
            fill = {highlightColor.r, highlightColor.g, highlightColor.b, std::max(fillColor.a, 0.45f)};
        _fill->SetColor(fill);
    }
}

} // namespace Project::Scripts::Feel
