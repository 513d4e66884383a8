/*
 * Turns tagged text into styled runs in one left-to-right scan. The parser holds a current style,
 * passes each stretch of plain text to Append with it, and changes it at each tag it accepts.
 * Opening tags save the style on a stack and closing tags restore from it. StripRichText reuses
 * the same scan, so both agree on what counts as a tag.
 */
#include "app/render/RichText.h"

#include "engine/core/Math.h"

#include <cctype>

namespace App {
namespace {

struct Style {
    bool bold;
    glm::vec4 colour;
};

// Merging also rejoins text split around a rejected '<', which arrives here in pieces of equal
// style.
void Append(std::vector<TextRun>& runs, std::string_view text, const Style& style) {
    if (text.empty()) return;
    if (!runs.empty() && runs.back().bold == style.bold && runs.back().colour == style.colour) {
        runs.back().text += text;
        return;
    }
    runs.push_back({std::string(text), style.bold, style.colour});
}

std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The cast matters: std::tolower is undefined for negative char values, which UTF-8 bytes can
    // be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const glm::vec4& baseColour, bool baseBold) {
    std::vector<TextRun> runs;
    // Separate stacks let tags overlap: in "<b><color=red>x</b>y</color>", y is no longer bold but
    // still red.
    std::vector<Style> boldStack, colourStack;
    Style style{baseBold, baseColour};
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            Append(runs, text.substr(i), style);
            break;
        }
        Append(runs, text.substr(i, open - i), style);
        size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) {
            // With no '>' left, no later tag can be complete either.
            Append(runs, text.substr(open), style);
            break;
        }
        std::string_view tag = text.substr(open + 1, close - open - 1);
        bool handled = true;
        if (EqualsNoCase(tag, "b")) {
            boldStack.push_back(style);
            style.bold = true;
        } else if (EqualsNoCase(tag, "/b") && !boldStack.empty()) {
            style.bold = boldStack.back().bold;
            boldStack.pop_back();
        } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
            auto colour = Engine::Math::ParseHtmlColor(Unquote(tag.substr(6)));
            if (colour) {
                colourStack.push_back(style);
                // Uses the base alpha, not the current one, so nested colours don't compound: base
                // 0.5 and tag 0.5 give 0.25 at any depth.
                style.colour = {colour->r, colour->g, colour->b, colour->a * baseColour.w};
            } else {
                handled = false;
            }
        } else if (EqualsNoCase(tag, "/color") && !colourStack.empty()) {
            style.colour = colourStack.back().colour;
            colourStack.pop_back();
        } else {
            handled = false;
        }
        if (handled) {
            i = close + 1;
        } else {
            Append(runs, "<", style); // keep the literal '<' and read on after it
            // Resuming just after '<' finds tags inside the rejected span: "1 < 2 <b>x" first
            // tries " 2 <b", then "b".
            i = open + 1;
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& run : ParseRichText(text, glm::vec4(1.f), false))
        out += run.text;
    return out;
}

} // namespace App
