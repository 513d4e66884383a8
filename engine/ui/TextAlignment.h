#pragma once
// Where text sits in its box: vertical (Upper, Middle, Lower) by horizontal (Left, Center, Right).
#include <utility>

#include "engine/data/FieldTypes.h"

namespace Engine {

enum class TextAlignment {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

// Fractions of the box (0 left / bottom, 1 right / top) that the text block is aligned to.
inline Vec2 AlignmentPoint(TextAlignment a) {
    const int i = static_cast<int>(a);
    return {(i % 3) * 0.5f, 1.f - (i / 3) * 0.5f};
}

template <> struct EnumNames<TextAlignment> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, TextAlignment> names[] = {
        {"UpperLeft", TextAlignment::UpperLeft},       {"UpperCenter", TextAlignment::UpperCenter},
        {"UpperRight", TextAlignment::UpperRight},     {"MiddleLeft", TextAlignment::MiddleLeft},
        {"MiddleCenter", TextAlignment::MiddleCenter}, {"MiddleRight", TextAlignment::MiddleRight},
        {"LowerLeft", TextAlignment::LowerLeft},       {"LowerCenter", TextAlignment::LowerCenter},
        {"LowerRight", TextAlignment::LowerRight}};
};

} // namespace Engine
