#pragma once
// Colour texts parsed with the engine's parser: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name.
#include <string_view>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace Toolkit {

class ColorExtensions {
public:
    // Parses `hex` into `color` and tells whether it succeeded; on failure `color` is left as it was.
    // `cp` only carries the operation and may be null.
    static bool TryGetColor(const Engine::Component* cp, std::string_view hex, Engine::Color& color);
};

} // namespace Toolkit
