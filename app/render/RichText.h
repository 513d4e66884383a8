#pragma once
// Splits rich text into styled runs. Understood tags: <b>...</b> and <color=VALUE>...</color>, VALUE
// being #RGB, #RGBA, #RRGGBB, #RRGGBBAA or a colour name (quotes allowed). Anything else, including a
// closing tag with nothing open, stays literal text, so a stray '<' is never lost.

#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace App {

struct TextRun {
    std::string text;
    bool bold = false;
    glm::vec4 colour{1.f};
    bool operator==(const TextRun&) const = default;
};

// Adjacent runs of the same style are merged. A tag colour's alpha is multiplied by the base alpha,
// so fading a text fades its coloured parts too.
std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColour, bool baseBold);

// The text without the tags that ParseRichText understands.
std::string StripRichText(std::string_view text);

} // namespace App
