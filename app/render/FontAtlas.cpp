/*
 * Bakes the glyphs of two font faces into one single-channel atlas and lays out styled text as
 * textured quads. Load() reads the faces, packs their distance fields and, once the atlas height
 * is final, turns pixel positions into uvs. Measure() and Layout() both go through Arrange(),
 * which places glyphs line by line at the wanted size; Layout() then aligns the lines in a box.
 * Glyph metrics are kept in bake pixels and scaled by pixelSize / BakeSize on use.
 */
#include "app/render/FontAtlas.h"

// The implementation comes from the system libstb (linked by the build).
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

namespace App {
namespace {

// Printable ASCII, Latin-1 and the few symbols a game UI uses.
std::vector<uint32_t> BakedCodepoints() {
    std::vector<uint32_t> cps;
    for (uint32_t c = 32; c < 127; ++c)
        cps.push_back(c);
    // The control codes from 127 to 159 are left out.
    for (uint32_t c = 160; c < 256; ++c)
        cps.push_back(c);
    for (uint32_t c :
         {0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u, 0x2192u, 0x2193u, 0x2605u, 0x2699u, 0x2713u, 0xFFFDu})
        cps.push_back(c);
    return cps;
}

stbtt_fontinfo* Info(void* p) {
    return static_cast<stbtt_fontinfo*>(p);
}

} // namespace

// Needs i < s.size(). For the bytes E2 82 AC the lead byte gives two extra bytes and the bits 2;
// adding six bits from each gives 0x82, then 0x20AC.
uint32_t DecodeUtf8(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int extra = (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    // A stray continuation byte or an impossible lead byte: skipping just one byte lets decoding
    // resume at the next.
    if (extra < 0) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        if (i + k >= s.size() || (byte(i + k) & 0xC0) != 0x80) {
            // Stops at the byte that broke the sequence, so that byte is decoded on its own next:
            // E2 41 reads as U+FFFD, then 'A'.
            i += k;
            return 0xFFFD;
        }
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    i += 1 + extra;
    return cp;
}

const char* FontAtlas::DefaultRegularPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}
const char* FontAtlas::DefaultBoldPath() {
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FontAtlas::~FontAtlas() {
    // The cast back matters, because deleting through a void pointer is undefined.
    for (auto& f : _faces)
        delete Info(f.info);
}

bool FontAtlas::LoadFace(Face& face, const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file '" + path + "' not found (install the package fonts-dejavu-core)";
        return false;
    }
    // stbtt_fontinfo points into these bytes instead of copying them, so they must stay in place
    // for baking and later kerning.
    face.file.assign(std::istreambuf_iterator<char>(in), {});
    // stb_truetype trusts its input, so at least the header must look like a font before it reads on.
    const int offset = face.file.size() >= 12 ? stbtt_GetFontOffsetForIndex(face.file.data(), 0) : -1;
    auto* info = new stbtt_fontinfo{};
    if (offset < 0 || !stbtt_InitFont(info, face.file.data(), offset)) {
        delete info;
        face.file.clear();
        error = "font file '" + path + "' is not a readable TrueType font";
        return false;
    }
    face.info = info;
    // Maps the span from ascent to descent to BakeSize pixels; font units times this scale are
    // bake pixels.
    face.scale = stbtt_ScaleForPixelHeight(info, BakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
    face.ascent = ascent * face.scale;
    face.descent = descent * face.scale;
    face.lineGap = gap * face.scale;
    face.loaded = true;
    return true;
}

void FontAtlas::BakeFace(Face& face) {
    stbtt_fontinfo* info = Info(face.info);
    for (uint32_t cp : BakedCodepoints()) {
        int index = stbtt_FindGlyphIndex(info, static_cast<int>(cp));
        if (index == 0 && cp != 0xFFFD) continue;
        Glyph g;
        g.index = index;
        int advance = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(info, index, &advance, &lsb);
        g.advance = advance * face.scale;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(info, face.scale, index, SdfPadding, static_cast<unsigned char>(SdfOnEdge),
                              SdfPerPixel, &w, &h, &xoff, &yoff);
        // Null for glyphs without an outline, such as the space; they are still stored, with their
        // advance and a zero size.
        if (sdf) {
            // Shelf packing: fill rows left to right, grow the atlas downwards as needed.
            if (_penX + w + 1 > _width) {
                _penX = 1;
                _penY += _rowHeight + 1;
                _rowHeight = 0;
            }
            if (_penY + h + 1 > _height) {
                // The height starts at 0, so the first glyph makes it 256, and it doubles from
                // there. The width stays fixed, so resizing appends rows and leaves the pixels
                // already packed where they are.
                int newHeight = std::max(_height * 2, 256);
                while (_penY + h + 1 > newHeight)
                    newHeight *= 2;
                _pixels.resize(static_cast<size_t>(_width) * newHeight, 0);
                _height = newHeight;
            }
            for (int y = 0; y < h; ++y)
                std::copy_n(sdf + y * w, w,
                            _pixels.begin() + static_cast<ptrdiff_t>(_penY + y) * _width + _penX);
            g.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
            g.size = {static_cast<float>(w), static_cast<float>(h)};
            g.uvMin = {static_cast<float>(_penX),
                       static_cast<float>(_penY)}; // pixels until Load() normalises
            g.uvMax = g.uvMin + g.size;
            // The extra pixel keeps neighbouring glyphs apart when the texture is filtered.
            _penX += w + 1;
            _rowHeight = std::max(_rowHeight, h);
            stbtt_FreeSDF(sdf, nullptr);
        }
        face.glyphs[cp] = g;
    }
}

bool FontAtlas::Load(const std::string& regularPath, const std::string& boldPath,
                     std::vector<std::string>& messages) {
    std::string error;
    if (!LoadFace(_faces[0], regularPath, error)) {
        messages.push_back(error + "; text is not drawn");
        return false;
    }
    if (!LoadFace(_faces[1], boldPath, error)) {
        messages.push_back(error + "; bold text uses the regular face");
        _boldIsRegular = true;
    }
    // Both faces share the pen and the atlas, so the bold glyphs continue where the regular ones
    // end.
    BakeFace(_faces[0]);
    if (!_boldIsRegular) BakeFace(_faces[1]);
    // The height is only final now, so uvs are normalised last.
    for (auto& face : _faces) {
        for (auto& [cp, g] : face.glyphs) {
            g.uvMin /= glm::vec2(_width, _height);
            g.uvMax /= glm::vec2(_width, _height);
        }
    }
    return true;
}

// Falls back to U+FFFD, then to '?', and gives null only if the face has none of them.
const FontAtlas::Glyph* FontAtlas::Find(const Face& face, uint32_t codepoint) const {
    auto it = face.glyphs.find(codepoint);
    if (it == face.glyphs.end()) it = face.glyphs.find(0xFFFD);
    if (it == face.glyphs.end()) it = face.glyphs.find('?');
    return it == face.glyphs.end() ? nullptr : &it->second;
}

// The result is in bake pixels; Arrange() scales it to the text size.
float FontAtlas::Kerning(const Face& face, const Glyph* a, const Glyph* b) const {
    if (!a || !b) return 0.f;
    return stbtt_GetGlyphKernAdvance(Info(face.info), a->index, b->index) * face.scale;
}

// The descent is negative below the baseline, so subtracting it adds. Ascent minus descent equals
// BakeSize, so a line gap of 2 bake pixels at size 24 gives (48 + 2) * 24 / 48 = 25.
float FontAtlas::LineHeight(float pixelSize) const {
    const Face& f = _faces[0];
    return (f.ascent - f.descent + f.lineGap) * (pixelSize / BakeSize);
}

std::vector<float> FontAtlas::Arrange(const std::vector<Engine::TextRun>& runs, float pixelSize,
                                      std::vector<Placed>& out, float maxWidth) const {
    // Starts with one line, so empty text still measures one line high.
    std::vector<float> widths{0.f};
    if (!Loaded()) return widths;
    const float k = pixelSize / BakeSize;
    float pen = 0.f;
    const Glyph* previous = nullptr;
    const Face* previousFace = nullptr;
    // The last space of the current line: where it may break.
    size_t lastSpace = SIZE_MAX;
    for (const auto& run : runs) {
        const Face& face = _faces[run.bold && !_boldIsRegular ? 1 : 0];
        for (size_t i = 0; i < run.text.size();) {
            uint32_t cp = DecodeUtf8(run.text, i);
            if (cp == '\n') {
                widths.push_back(0.f);
                pen = 0.f;
                previous = nullptr;
                lastSpace = SIZE_MAX;
                continue;
            }
            // Dropped, so "\r\n" breaks the line once.
            if (cp == '\r') continue;
            const Glyph* g = Find(face, cp);
            if (!g) continue;
            // Pairs are kerned only within one face, since glyph indices of different faces don't
            // relate.
            if (previous && previousFace == &face) pen += Kerning(face, previous, g) * k;
            // With maxWidth 100, letters 20 wide and a space of 10, "aaa bbb" overflows at the
            // second b (90 + 20). The old line ends at the space, width 60; the first b moves from
            // 70 to 0 on the next line, and the pen drops from 90 to 20.
            if (maxWidth > 0.f && cp != ' ' && pen + g->advance * k > maxWidth && lastSpace != SIZE_MAX) {
                // Move the word after the last space to a new line; the space itself ends the old one.
                widths.back() = out[lastSpace].x;
                // If nothing follows the space yet, the current glyph starts the new line, and
                // shifting by the pen puts it at 0.
                const float shift = lastSpace + 1 < out.size() ? out[lastSpace + 1].x : pen;
                for (size_t j = lastSpace + 1; j < out.size(); ++j) {
                    out[j].x -= shift;
                    ++out[j].line;
                }
                pen -= shift;
                widths.push_back(pen);
                // The new line has no space so far; without this reset a long word would break
                // again at a space of the line above.
                lastSpace = SIZE_MAX;
            }
            // Taken before the push, so it is the index of the space itself.
            if (cp == ' ') lastSpace = out.size();
            out.push_back({g, pen, static_cast<int>(widths.size()) - 1,
                           glm::vec4(run.color.r, run.color.g, run.color.b, run.color.a)});
            pen += g->advance * k;
            widths.back() = pen;
            previous = g;
            previousFace = &face;
        }
    }
    return widths;
}

// Passes no maximum width, so only '\n' breaks lines here, while Layout() may also wrap to its
// box.
glm::vec2 FontAtlas::Measure(const std::vector<Engine::TextRun>& runs, float pixelSize) const {
    std::vector<Placed> placed;
    auto widths = Arrange(runs, pixelSize, placed);
    float w = widths.empty() ? 0.f : *std::max_element(widths.begin(), widths.end());
    return {w, LineHeight(pixelSize) * static_cast<float>(widths.size())};
}

void FontAtlas::Layout(const std::vector<Engine::TextRun>& runs, float pixelSize, glm::vec2 boxPos,
                       glm::vec2 boxSize, HAlign h, VAlign v, std::vector<GlyphQuad>& out) const {
    std::vector<Placed> placed;
    auto widths = Arrange(runs, pixelSize, placed, boxSize.x);
    if (placed.empty()) return;
    const float k = pixelSize / BakeSize;
    const float lineHeight = LineHeight(pixelSize);
    const float textHeight = lineHeight * static_cast<float>(widths.size());
    float top = boxPos.y;
    // Text taller than the box gives a negative offset and sticks out equally at the top and
    // bottom.
    if (v == VAlign::Middle) top += (boxSize.y - textHeight) * 0.5f;
    if (v == VAlign::Bottom) top += boxSize.y - textHeight;
    // The regular face's ascent serves both faces, so mixed runs share one baseline.
    const float ascent = _faces[0].ascent * k;
    for (const auto& p : placed) {
        if (p.glyph->size.x <= 0.f) continue; // spaces
        float left = boxPos.x;
        // Each line is aligned by its own width, not by that of the widest line.
        float width = widths[static_cast<size_t>(p.line)];
        if (h == HAlign::Center) left += (boxSize.x - width) * 0.5f;
        if (h == HAlign::Right) left += boxSize.x - width;
        // Whole pixels for the baseline keep small text crisp.
        glm::vec2 pen{std::round(left + p.x),
                      std::round(top + ascent + lineHeight * static_cast<float>(p.line))};
        glm::vec2 min = pen + p.glyph->offset * k;
        out.push_back({min, min + p.glyph->size * k, p.glyph->uvMin, p.glyph->uvMax, p.colour, pixelSize});
    }
}

} // namespace App
