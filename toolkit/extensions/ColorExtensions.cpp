/*
 * Turns the parser's optional result into a success flag plus an output written only on success.
 */
#include "toolkit/extensions/ColorExtensions.h"

namespace Toolkit {

bool ColorExtensions::TryGetColor(const Engine::Component*, std::string_view hex, Engine::Color& color) {
    const auto parsed = Engine::Math::ParseHtmlColor(hex);
    if (!parsed) return false;
    color = *parsed;
    return true;
}

} // namespace Toolkit
