/*
 * Checks how text with bold and colour tags is split into runs that each have one weight and one
 * colour. Tables pair an input with its expected runs and pass it through the parser with a fixed
 * base colour; the last test goes through a label, which either parses its text or hands it over
 * whole. What isn't a valid tag has to survive as plain text.
 */
#include <gtest/gtest.h>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"

using namespace Engine;

namespace {

const Color kBase{0.2f, 0.4f, 0.6f, 1.f};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};

struct RichCase {
    const char* text;
    std::vector<TextRun> runs;
};

TEST(RichTextTest, TagsBecomeStyledRuns) {
    // Neighbouring runs of equal style are joined, so two bold pieces give one "ab", and runs
    // without text are dropped. Closing a colour returns to the one around it, not to the base,
    // and a tag left open lasts to the end.
    const RichCase cases[] = {
        {"plain", {{"plain", false, kBase}}},
        {"", {}},
        {"Toggle Gizmos Visibility to <b>On</b>",
         {{"Toggle Gizmos Visibility to ", false, kBase}, {"On", true, kBase}}},
        {"a <color=#FF0000>red</color> b",
         {{"a ", false, kBase}, {"red", false, kRed}, {" b", false, kBase}}},
        {"<b>x<color=#00FF00>y</color></b>z", {{"x", true, kBase}, {"y", true, kGreen}, {"z", false, kBase}}},
        {"<color=#FF0000>r<color=#00FF00>g</color>r</color>",
         {{"r", false, kRed}, {"g", false, kGreen}, {"r", false, kRed}}},
        {"<color=red>n</color><color=\"#0F0\">q</color>", {{"n", false, kRed}, {"q", false, kGreen}}},
        {"<b>open to the end", {{"open to the end", true, kBase}}},
        {"<b>a</b><b>b</b>", {{"ab", true, kBase}}},
        {"Last Action\n<b>x</b>", {{"Last Action\n", false, kBase}, {"x", true, kBase}}},
        {"<b></b>", {}},
        {"trailing<b>", {{"trailing", false, kBase}}},
    };
    for (const RichCase& c : cases)
        EXPECT_EQ(ParseRichText(c.text, kBase), c.runs) << c.text;
}

TEST(RichTextTest, WhatIsNotATagStaysInTheText) {
    // A closing tag counts only if it matches an open one. After a refused colour nothing is open,
    // so its closing tag stays in the text as well.
    const RichCase cases[] = {
        {"<i>x</i>", {{"<i>x</i>", false, kBase}}},
        {"</b>x", {{"</b>x", false, kBase}}},
        {"x < y", {{"x < y", false, kBase}}},
        {"a<b", {{"a<b", false, kBase}}},
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", false, kBase}}},
        {"<color=>x", {{"<color=>x", false, kBase}}},
        {"<b>x</color>", {{"x</color>", true, kBase}}},
    };
    for (const RichCase& c : cases)
        EXPECT_EQ(ParseRichText(c.text, kBase), c.runs) << c.text;
}

TEST(RichTextTest, BaseWeightAndAlphaCarryIntoTaggedRuns) {
    const Color faded{1, 1, 1, 0.5f};
    const auto runs = ParseRichText("a<color=#FF000080>b</color>", faded, true);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_TRUE(runs[1].bold);
    // The alpha of the tag multiplies the base alpha instead of replacing it: hex 80 is 128 of
    // 255, and half of that is about 0.251.
    EXPECT_NEAR(runs[1].color.a, 0.5f * 128.f / 255.f, 1e-5f);
    EXPECT_EQ(runs[1].color.r, 1.f);
    EXPECT_EQ(StripRichText("<b>Level</b> <color=#FFFFFF>2</color>"), "Level 2");
}

TEST(RichTextTest, TextWithoutRichTextKeepsTheTags) {
    Text label;
    label.text = "<b>x</b>";
    label.color = kBase;
    label.richText = false;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"<b>x</b>", false, kBase}}));
    // Only the flag changes, so the runs have to follow it without the text being set again.
    label.richText = true;
    EXPECT_EQ(label.Runs(), (std::vector<TextRun>{{"x", true, kBase}}));
}

} // namespace
