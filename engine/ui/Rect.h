#pragma once
// An axis-aligned rectangle in screen pixels (origin bottom-left): its lower-left corner and its size.
#include "engine/core/Math.h"

namespace Engine {

struct Rect {
    Vec2 min{0.f};
    Vec2 size{0.f};

    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    // Edges count as inside; an empty or inverted rectangle contains nothing.
    bool Contains(const Vec2& p) const {
        return size.x > 0.f && size.y > 0.f && p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x &&
               p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

} // namespace Engine
