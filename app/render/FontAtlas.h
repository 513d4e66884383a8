#pragma once
// Glyphs of the regular and bold UI faces, baked once as signed distance fields into one atlas so
// text stays sharp at any size and can take an outline. Text layout (lines, alignment, the styled runs of
// Engine::ParseRichText) lives here too because it needs the glyph metrics.

#include "app/render/RenderList.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace App {

struct GlyphQuad {
    glm::vec2 min, max;     // pixels, y down
    glm::vec2 uvMin, uvMax; // atlas
    glm::vec4 colour;
    float pixelSize; // the font size, for the outline width
};

class FontAtlas {
public:
    static constexpr float BakeSize = 48.f;   // pixel height the distance fields are baked at
    static constexpr int SdfPadding = 5;      // pixels of distance field around each glyph
    static constexpr float SdfOnEdge = 128.f; // field value on the outline
    static constexpr float SdfPerPixel = SdfOnEdge / SdfPadding;

    static const char* DefaultRegularPath();
    static const char* DefaultBoldPath();

    // Bakes both faces. A missing or unreadable file leaves a message naming it in `messages`;
    // without a regular face the atlas stays empty and text is skipped. Without a bold face the
    // regular one stands in.
    bool Load(const std::string& regularPath, const std::string& boldPath,
              std::vector<std::string>& messages);
    bool Loaded() const { return _faces[0].loaded; }

    int Width() const { return _width; }
    int Height() const { return _height; }
    const std::vector<uint8_t>& Pixels() const { return _pixels; }

    // Lays text out in a box (pixels, y down). Lines break at '\n' and, in a box of some width, before a
    // word that would cross its right edge (a single word wider than the box overflows).
    void Layout(const std::vector<Engine::TextRun>& runs, float pixelSize, glm::vec2 boxPos,
                glm::vec2 boxSize, HAlign h, VAlign v, std::vector<GlyphQuad>& out) const;
    // Width and height of laid-out text.
    glm::vec2 Measure(const std::vector<Engine::TextRun>& runs, float pixelSize) const;
    float LineHeight(float pixelSize) const;

private:
    struct Glyph {
        glm::vec2 offset{0.f}; // top-left of the bitmap from the pen position, bake pixels
        glm::vec2 size{0.f};
        glm::vec2 uvMin{0.f}, uvMax{0.f};
        float advance = 0.f;
        int index = 0; // glyph index in the face, for kerning
    };
    struct Face {
        bool loaded = false;
        std::vector<uint8_t> file;
        std::unordered_map<uint32_t, Glyph> glyphs;
        float ascent = 0.f, descent = 0.f, lineGap = 0.f; // bake pixels
        float scale = 0.f;
        void* info = nullptr; // stbtt_fontinfo, kept for kerning
    };

    bool LoadFace(Face& face, const std::string& path, std::string& error);
    void BakeFace(Face& face);
    const Glyph* Find(const Face& face, uint32_t codepoint) const;
    float Kerning(const Face& face, const Glyph* a, const Glyph* b) const;
    struct Placed {
        const Glyph* glyph;
        float x; // pen position in the line, pixels
        int line;
        glm::vec4 colour;
    };
    // Places the glyphs of every line from x = 0 and returns the line widths. With maxWidth > 0 a line
    // that would grow wider breaks at its last space.
    std::vector<float> Arrange(const std::vector<Engine::TextRun>& runs, float pixelSize,
                               std::vector<Placed>& out, float maxWidth = 0.f) const;

public:
    FontAtlas() = default;
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;
    ~FontAtlas();

private:
    Face _faces[2]; // regular, bold
    bool _boldIsRegular = false;
    int _width = 1024, _height = 0;
    std::vector<uint8_t> _pixels;
    int _penX = 1, _penY = 1, _rowHeight = 0;
};

// Decodes one UTF-8 code point at `i` and advances `i`; malformed bytes read as U+FFFD.
uint32_t DecodeUtf8(std::string_view s, size_t& i);

} // namespace App
