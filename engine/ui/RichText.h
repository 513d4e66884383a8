#pragma once
// Rich-text markup of labels: <b>bold</b> and <color=#RRGGBB>coloured</color> (also #RGB, #RRGGBBAA or a
// colour name such as red; the value may be quoted). Tags nest; an unclosed tag lasts to the end; a tag
// that is not understood, or a closing tag without its opening one, stays in the text as written.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct TextRun {
    std::string text;
    bool bold = false;
    Color color;
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into runs of one style, in order; neighbouring runs of the same style are merged and
// empty runs left out. A tag's colour replaces the base colour's red, green and blue; its alpha is
// multiplied by the base alpha, so a fading label fades its coloured words too.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool baseBold = false);

// The runs a label draws: parsed when `richText` is set, otherwise the whole text in the base style.
std::vector<TextRun> TextRuns(const std::string& text, const Color& baseColor, bool baseBold, bool richText);

// The text without the tags that ParseRichText understands.
std::string StripRichText(std::string_view text);

} // namespace Engine
