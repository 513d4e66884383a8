/*
 * Checks how the font atlas loads fonts, measures rich text and lays it out as glyph quads, and
 * how UTF-8 is decoded. The tests built on the fixture share one atlas, loaded once for the suite,
 * and are skipped when the font is not installed. The others need no installed font: they feed the
 * atlas bad paths or call the decoder directly. Layout appends to a vector of quads, and the tests
 * judge position, wrapping and glyph count from those rectangles alone.
 */
#include "app/render/FontAtlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <tuple>

namespace {

using App::FontAtlas;

class Fonts : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // Returning early leaves the atlas null, which SetUp turns into a skip for each test.
        if (!std::filesystem::exists(FontAtlas::DefaultRegularPath())) return;
        atlas = new FontAtlas;
        std::vector<std::string> messages;
        // The messages are dropped here; a failed load shows through Loaded() in SetUp.
        atlas->Load(FontAtlas::DefaultRegularPath(), FontAtlas::DefaultBoldPath(), messages);
    }
    static void TearDownTestSuite() {
        delete atlas;
        // Cleared so that a repeated run of the suite in the same process does not find a dangling
        // pointer.
        atlas = nullptr;
    }
    void SetUp() override {
        if (!atlas || !atlas->Loaded())
            GTEST_SKIP() << "font " << FontAtlas::DefaultRegularPath()
                         << " missing (package fonts-dejavu-core)";
    }
    static std::vector<Engine::TextRun> Runs(const char* text) {
        return Engine::ParseRichText(text, Engine::Color::White());
    }
    static inline FontAtlas* atlas = nullptr;
};

// Both paths are missing, yet one message is expected, and it names the regular face.
TEST(FontAtlasFiles, AMissingFontIsNamedAndTextIsSkipped) {
    FontAtlas atlas;
    std::vector<std::string> messages;
    EXPECT_FALSE(atlas.Load("/nonexistent/NoSuch.ttf", "/nonexistent/NoSuch-Bold.ttf", messages));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/nonexistent/NoSuch.ttf"), std::string::npos) << messages[0];
    EXPECT_FALSE(atlas.Loaded());
    std::vector<App::GlyphQuad> quads;
    // Layout on an atlas without a font must return quietly and add no quads.
    atlas.Layout(Engine::ParseRichText("hi", Engine::Color::White()), 20.f, {0, 0}, {100, 100},
                 App::HAlign::Left, App::VAlign::Top, quads);
    EXPECT_TRUE(quads.empty());
}

// The file exists and can be read, so the refusal has to come from its contents. It is written
// through a temporary stream, which closes it before Load opens it.
TEST(FontAtlasFiles, ANonFontFileIsRefusedByName) {
    auto path = std::filesystem::temp_directory_path() / "cinema-not-a-font.ttf";
    { std::ofstream(path) << "plain text"; }
    FontAtlas atlas;
    std::vector<std::string> messages;
    EXPECT_FALSE(atlas.Load(path.string(), path.string(), messages));
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages[0].find(path.string()), std::string::npos);
    EXPECT_NE(messages[0].find("not a readable TrueType font"), std::string::npos);
    std::filesystem::remove(path);
}

// Line height scales exactly with the number of lines, and the width is that of the widest line.
// Doubling the size may miss twice the width by up to 2 pixels.
TEST_F(Fonts, MeasuresLinesAndScalesWithSize) {
    glm::vec2 one = atlas->Measure(Runs("Cinema"), 20.f);
    glm::vec2 two = atlas->Measure(Runs("Cinema\nCinema"), 20.f);
    glm::vec2 big = atlas->Measure(Runs("Cinema"), 40.f);
    EXPECT_GT(one.x, 40.f);
    EXPECT_FLOAT_EQ(two.x, one.x);
    EXPECT_FLOAT_EQ(two.y, one.y * 2.f);
    EXPECT_NEAR(big.x, one.x * 2.f, 2.f);
    EXPECT_GT(atlas->Measure(Runs("<b>Cinema</b>"), 20.f).x, one.x); // the bold face is wider
}

// The box spans x 100 to 500 and y 50 to 250, so its middle is at x 300.
TEST_F(Fonts, AlignsInsideTheBox) {
    auto extent = [&](App::HAlign h, App::VAlign v) {
        std::vector<App::GlyphQuad> quads;
        atlas->Layout(Runs("Hall"), 30.f, {100.f, 50.f}, {400.f, 200.f}, h, v, quads);
        // The bounds start inside out, so the first quad sets both of them.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& q : quads) {
            lo = glm::min(lo, q.min);
            hi = glm::max(hi, q.max);
        }
        // One quad for each letter of "Hall".
        EXPECT_EQ(quads.size(), 4u);
        return std::pair{lo, hi};
    };
    auto [leftLo, leftHi] = extent(App::HAlign::Left, App::VAlign::Top);
    auto [midLo, midHi] = extent(App::HAlign::Center, App::VAlign::Middle);
    auto [rightLo, rightHi] = extent(App::HAlign::Right, App::VAlign::Bottom);
    EXPECT_NEAR(leftLo.x, 100.f, 6.f); // the glyph's distance-field padding sits left of the ink
    EXPECT_NEAR(rightHi.x, 500.f, 6.f);
    EXPECT_NEAR((midLo.x + midHi.x) * 0.5f, 300.f, 3.f);
    EXPECT_LT(leftLo.y, midLo.y);
    EXPECT_LT(midLo.y, rightLo.y);
    EXPECT_LT(rightHi.y, 250.f + 8.f);
}

TEST_F(Fonts, WrapsAtWordsInsideTheBoxWidth) {
    // Distinct rows of glyph tops, and the ink's horizontal extent.
    auto lay = [&](const char* text, float width) {
        std::vector<App::GlyphQuad> quads;
        atlas->Layout(Runs(text), 30.f, {0.f, 0.f}, {width, 400.f}, App::HAlign::Center, App::VAlign::Top,
                      quads);
        std::vector<float> rows;
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : quads) {
            // Tops of tall and small letters on one line differ, so a top within 12 pixels of a
            // known row counts as that row. At size 30 the next line lies further away than that.
            if (std::none_of(rows.begin(), rows.end(), [&](float r) { return std::abs(r - q.min.y) < 12.f; }))
                rows.push_back(q.min.y);
            lo = std::min(lo, q.min.x);
            hi = std::max(hi, q.max.x);
        }
        return std::tuple{rows.size(), lo, hi, quads.size()};
    };
    const float oneLine = atlas->Measure(Runs("Serve the customers in the row"), 30.f).x;
    const auto [wideRows, wideLo, wideHi, wideGlyphs] = lay("Serve the customers in the row", oneLine + 20.f);
    EXPECT_EQ(wideRows, 1u);
    // Two lines of 0.45 hold at most 0.9 of the text, so at least three are needed.
    const auto [rows, lo, hi, glyphs] = lay("Serve the customers in the row", oneLine * 0.45f);
    EXPECT_GE(rows, 3u);
    EXPECT_EQ(glyphs, wideGlyphs); // every letter is still drawn
    EXPECT_GT(lo, -6.f);           // the distance-field padding may stick out a little
    EXPECT_LT(hi, oneLine * 0.45f + 6.f);
    // A word longer than the box stays whole on its line; '\n' still breaks.
    EXPECT_EQ(std::get<0>(lay("Projectionist", 20.f)), 1u);
    EXPECT_EQ(std::get<0>(lay("Hall\nRow", 400.f)), 2u);
}

// Three characters go in and two quads come out, because the space draws nothing.
TEST_F(Fonts, UnknownCodePointsStillDrawSomething) {
    std::vector<App::GlyphQuad> quads;
    atlas->Layout(Runs("\xE4\xB8\xAD \xFF"), 20.f, {0, 0}, {0, 0}, App::HAlign::Left, App::VAlign::Top,
                  quads);
    EXPECT_EQ(quads.size(), 2u); // a CJK character and a broken byte, each as the replacement glyph
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // One to four byte characters come first, then a continuation byte without a start, then a
    // start byte with the text ending behind it.
    std::string s = "A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xAC\x80\xC3";
    size_t i = 0;
    std::vector<uint32_t> cps;
    // DecodeUtf8 moves `i` itself. It must advance on malformed bytes too, or this loop would not
    // end.
    while (i < s.size())
        cps.push_back(App::DecodeUtf8(s, i));
    EXPECT_EQ(cps, (std::vector<uint32_t>{'A', 0xE9, 0x20AC, 0x1F3AC, 0xFFFD, 0xFFFD}));
}

} // namespace
