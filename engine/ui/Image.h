#pragma once
// A flat-coloured UI shape filling its rectangle: a rectangle, a rectangle with rounded corners
// (cornerRadius in reference units, at most half the shorter side), or a circle (an ellipse when the
// rectangle is not square). Pointer hits are tested against the rectangle for every shape.
#include <utility>

#include "engine/ui/Graphic.h"

namespace Engine {

enum class ImageShape { Rectangle = 0, RoundedRectangle = 1, Circle = 2 };

template <> struct EnumNames<ImageShape> {
    static constexpr bool defined = true;
    static constexpr std::pair<const char*, ImageShape> names[] = {
        {"Rectangle", ImageShape::Rectangle},
        {"RoundedRectangle", ImageShape::RoundedRectangle},
        {"Circle", ImageShape::Circle}};
};

class Image : public Graphic {
public:
    ImageShape shape = ImageShape::Rectangle;
    float cornerRadius = 0.f;

    static void Reflect(Fields<Image>& f) {
        GraphicFields(f);
        f.Field("shape", &Image::shape);
        f.Field("cornerRadius", &Image::cornerRadius);
    }
};

} // namespace Engine
