/*
 * Checks how text with bold and colour tags is split into styled runs, and how it is stripped to
 * plain text. Recognised tags vanish and set the style of what follows; anything else stays as
 * text.
 */
#include "app/render/RichText.h"

#include <gtest/gtest.h>

namespace {

using App::ParseRichText;
using App::TextRun;

// The alpha is 0.5 rather than 1 so that scaling a tag's alpha by it can be seen.
const glm::vec4 White{1.f, 1.f, 1.f, 0.5f};

TEST(RichText, SplitsBoldAndColourRuns) {
    auto runs = ParseRichText("Pay <b>25</b> <color=#FF0000>now</color>!", White, false);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (TextRun{"Pay ", false, White}));
    EXPECT_EQ(runs[1], (TextRun{"25", true, White}));
    EXPECT_EQ(runs[2], (TextRun{" ", false, White}));
    // The tag's alpha is scaled by the base alpha so a fading text fades everywhere.
    EXPECT_EQ(runs[3], (TextRun{"now", false, {1.f, 0.f, 0.f, 0.5f}}));
    EXPECT_EQ(runs[4], (TextRun{"!", false, White}));
}

TEST(RichText, NestsAndRestoresStyles) {
    auto runs = ParseRichText("<color=#00FF00>a<b>b<color=#0000FF80>c</color>d</b></color>e", White, false);
    ASSERT_EQ(runs.size(), 5u);
    EXPECT_EQ(runs[0], (TextRun{"a", false, {0, 1, 0, 0.5f}}));
    EXPECT_EQ(runs[1], (TextRun{"b", true, {0, 1, 0, 0.5f}}));
    EXPECT_EQ(runs[2].text, "c");
    // The tag's alpha 80 is 128 of 255, so half of that is about 0.251.
    EXPECT_NEAR(runs[2].colour.w, 0.5f * 128.f / 255.f, 1e-4f);
    // Closing the inner colour brings back the outer green, not the base white, and leaves bold
    // on.
    EXPECT_EQ(runs[3], (TextRun{"d", true, {0, 1, 0, 0.5f}}));
    EXPECT_EQ(runs[4], (TextRun{"e", false, White}));
}

TEST(RichText, KeepsWhatItDoesNotUnderstandAsText) {
    struct Case {
        const char* input;
        const char* plain;
    } cases[] = {
        {"a < b", "a < b"},
        {"x<i>y</i>", "x<i>y</i>"},
        {"</b>loose", "</b>loose"},
        {"<color=#GG0000>bad</color>", "<color=#GG0000>bad</color>"},
        {"<color=red>ok</color>", "ok"},
        {"<color=\"#FFF\">q</color>", "q"},
        {"<B>up</B>", "up"},
        {"open<b", "open<b"},
        {"<b>unclosed", "unclosed"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(App::StripRichText(c.input), c.plain) << c.input;
}

TEST(RichText, MergesNeighboursOfTheSameStyleAndStartsBoldWhenAsked) {
    // Bold is already on, so closing a tag returns to bold and the two runs join.
    auto runs = ParseRichText("<b>a</b><b>b</b>", White, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0], (TextRun{"ab", true, White}));
}

} // namespace
