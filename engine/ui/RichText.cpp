/*
 * Turns marked-up text into styled runs in one pass from left to right. Plain characters gather in
 * a pending string while a bold depth and a stack of colours hold the current style; each accepted
 * tag first flushes the pending text in the old style, then changes that state. ReadTag only
 * recognises a tag, and ParseRichText decides whether a closing tag has something to close.
 */
#include "engine/ui/RichText.h"

namespace Engine {

namespace {

enum class TagKind { None, BoldOpen, BoldClose, ColorOpen, ColorClose };

struct Tag {
    TagKind kind = TagKind::None;
    Color color;
    size_t length = 0;
};

// Reads the tag starting at text[at] == '<'.
Tag ReadTag(std::string_view text, size_t at) {
    // The nearest '>' ends the tag. In "a < b <b>x" the first '<' therefore yields the unknown
    // body " b <b" and stays as text, and the scan still finds the real <b> later.
    const size_t end = text.find('>', at);
    if (end == std::string_view::npos) return {};
    const std::string_view body = text.substr(at + 1, end - at - 1);
    Tag tag;
    // Counts both brackets, so "<b>" has length 3 and the caller can skip the tag whole.
    tag.length = end - at + 1;
    if (body == "b")
        tag.kind = TagKind::BoldOpen;
    else if (body == "/b")
        tag.kind = TagKind::BoldClose;
    else if (body == "/color")
        tag.kind = TagKind::ColorClose;
    else if (body.starts_with("color=")) {
        std::string_view value = body.substr(6);
        // The size check keeps a lone quote from matching itself as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // A colour that does not parse leaves the kind at None, so the whole tag stays visible in
        // the text.
        if (auto c = Math::ParseHtmlColor(value)) {
            tag.kind = TagKind::ColorOpen;
            tag.color = *c;
        }
    }
    return tag;
}

} // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const Color& baseColor, bool baseBold) {
    std::vector<TextRun> runs;
    int boldDepth = 0;
    std::vector<Color> colors;
    std::string pending;
    auto style = [&] {
        TextRun run;
        run.bold = baseBold || boldDepth > 0;
        // Only the innermost colour counts; the alphas of nested colours are not multiplied
        // together. A tag alpha of 0.5 on a base alpha of 0.5 gives 0.25.
        if (colors.empty())
            run.color = baseColor;
        else
            run.color = {colors.back().r, colors.back().g, colors.back().b, colors.back().a * baseColor.a};
        return run;
    };
    // Has to run before boldDepth or colors change, because it styles the pending text with their
    // current values. Merging with the last run makes "a<b></b>b" a single run "ab".
    auto flush = [&] {
        if (pending.empty()) return;
        TextRun run = style();
        if (!runs.empty() && runs.back().bold == run.bold && runs.back().color == run.color) {
            runs.back().text += pending;
        } else {
            run.text = std::move(pending);
            runs.push_back(std::move(run));
        }
        // A moved-from string has unspecified contents, so it is emptied explicitly before reuse.
        pending.clear();
    };

    for (size_t i = 0; i < text.size();) {
        if (text[i] == '<') {
            const Tag tag = ReadTag(text, i);
            bool taken = true;
            switch (tag.kind) {
            case TagKind::BoldOpen:
                flush();
                ++boldDepth;
                break;
            case TagKind::BoldClose:
                if (boldDepth > 0) {
                    flush();
                    --boldDepth;
                } else
                    taken = false;
                break;
            case TagKind::ColorOpen:
                flush();
                colors.push_back(tag.color);
                break;
            case TagKind::ColorClose:
                if (!colors.empty()) {
                    flush();
                    colors.pop_back();
                } else
                    taken = false;
                break;
            case TagKind::None:
                taken = false;
                break;
            }
            if (taken) {
                i += tag.length;
                continue;
            }
        }
        // A '<' that was not taken is copied as a single character, and scanning resumes right
        // behind it.
        pending += text[i++];
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& run : ParseRichText(text, Color::White()))
        out += run.text;
    return out;
}

std::vector<TextRun> TextRuns(const std::string& text, const Color& baseColor, bool baseBold, bool richText) {
    if (richText) return ParseRichText(text, baseColor, baseBold);
    // Empty text gives no runs, matching what the parser returns.
    if (text.empty()) return {};
    return {TextRun{text, baseBold, baseColor}};
}

} // namespace Engine
