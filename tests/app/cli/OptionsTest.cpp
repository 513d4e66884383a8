/*
 * Checks the command-line parser, which turns a list of arguments either into options or into an
 * exit code, a message and a flag that asks for the usage text. Bad command lines stand in a table
 * that runs through one parameterised test, so a new rejection needs just a new row. The remaining
 * tests cover the accepted side: defaults, both spellings of a value, help, the tester switch and
 * the data folder. The data folder test changes environment variables of the whole process, so it
 * must not run beside other threads that read them.
 */
#include "app/cli/Options.h"

#include <gtest/gtest.h>

namespace {

using App::ParseOptions;

struct BadCase {
    // The arguments start at the first option, with no program name in front.
    std::vector<std::string> args;
    // Only a part of the message is compared, so the wording around it can change without touching
    // the table.
    std::string messagePart;
    // True in the rows where the option is unknown or its value is missing. A value that is there
    // but bad, or options that don't fit together, get the message alone.
    bool usage;
};

class OptionsRejects : public testing::TestWithParam<BadCase> {};

TEST_P(OptionsRejects, WithExitCodeTwoAndAClearMessage) {
    const BadCase& c = GetParam();
    auto r = ParseOptions(c.args);
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.message.find(c.messagePart), std::string::npos) << r.message;
    EXPECT_EQ(r.showUsage, c.usage);
}

// The number rows pin down that the whole value must parse: '12x' is refused although it begins
// with 12. A value that starts with a dash, as in '--seconds -1', is still read as the value and
// reported as a bad one, not as a missing one. 99999999999999999999 is above 18446744073709551615,
// the largest 64-bit seed. A time scale of 0 is refused together with --seconds because game time
// then stands still and 3 seconds never pass.
INSTANTIATE_TEST_SUITE_P(
    Table, OptionsRejects,
    testing::Values(
        BadCase{{"--fullscreen"}, "unknown option '--fullscreen'", true},
        BadCase{{"-x"}, "unknown option '-x'", true}, BadCase{{"--frames"}, "--frames needs a value", true},
        BadCase{{"--frames", "abc"}, "--frames 'abc'", false},
        BadCase{{"--frames", "0"}, "at least 1", false},
        BadCase{{"--frames", "12x"}, "--frames '12x'", false},
        BadCase{{"--seconds", "-1"}, "--seconds '-1'", false},
        BadCase{{"--seconds", "inf"}, "--seconds 'inf'", false},
        BadCase{{"--seconds=nan"}, "--seconds 'nan'", false}, BadCase{{"--seed", "-3"}, "--seed '-3'", false},
        BadCase{{"--seed", "99999999999999999999"}, "--seed", false},
        BadCase{{"--window", "540"}, "WIDTHxHEIGHT", false},
        BadCase{{"--window", "0x960"}, "--window '0x960'", false},
        BadCase{{"--window", "540x-960"}, "--window '540x-960'", false},
        BadCase{{"--time-scale", "fast"}, "--time-scale 'fast'", false},
        BadCase{{"--time-scale", "-0.5"}, "--time-scale '-0.5'", false},
        BadCase{{"--time-scale", "0", "--seconds", "3"}, "never be reached", false},
        BadCase{{"--scene", ""}, "--scene ''", false},
        BadCase{{"--bench-render", "none"}, "--bench-render 'none'", false},
        BadCase{{"--record", "a.jsonl", "--replay", "b.jsonl"}, "can't be used together", false},
        BadCase{{"--watch"}, "--watch needs --replay FILE", false},
        BadCase{{"--replay"}, "--replay needs a value", true}, BadCase{{"--msaa", "3"}, "--msaa '3'", false},
        BadCase{{"--msaa", "-2"}, "0, 2, 4 or 8", false},

        BadCase{{"--shadows", "ultra"}, "--shadows 'ultra' is not valid: expected off, low or high", false}));

TEST(Options, DefaultsWithoutArguments) {
    // The fatal check comes first because the lines below reach into the optional.
    auto r = ParseOptions({});
    ASSERT_TRUE(r.options);
    EXPECT_FALSE(r.options->headless);
    EXPECT_EQ(r.options->windowSize, glm::ivec2(540, 960));
    EXPECT_FLOAT_EQ(r.options->timeScale, 1.f);
    EXPECT_FALSE(r.options->frames);
    EXPECT_FALSE(r.options->seconds);
    EXPECT_TRUE(r.options->screenshotPath.empty());
    EXPECT_EQ(r.options->msaaSamples, 0);
    EXPECT_FALSE(r.options->shadows) << "the stored setting decides";
}

TEST(Options, ReadsEveryFlagInBothSpellings) {
    // The list mixes '--name value' and '--name=value'. The seed is 2^64 - 1, which a parser going
    // through a signed or floating-point type would lose, and the window size has a capital X.
    auto r =
        ParseOptions({"--headless", "--seconds", "2.5", "--frames=30", "--seed", "18446744073709551615",
                      "--scene", "a.json", "--data-dir=/tmp/d", "--window", "720X1280", "--screenshot",
                      "out.png", "--time-scale=0.5", "--bench-render", "20", "--msaa=4", "--shadows=off"});
    ASSERT_TRUE(r.options) << r.message;
    const auto& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(*o.frames, 30);
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.scenePath, "a.json");
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.ResolvedDataDir(), "/tmp/d");
    EXPECT_EQ(o.windowSize, glm::ivec2(720, 1280));
    EXPECT_EQ(o.screenshotPath, "out.png");
    EXPECT_FLOAT_EQ(o.timeScale, 0.5f);
    EXPECT_EQ(*o.benchRenderFrames, 20);
    EXPECT_EQ(o.msaaSamples, 4);
    EXPECT_EQ(o.shadows, Engine::ShadowQuality::Off);
}

TEST(Options, HelpWinsAndUsageNamesEveryFlag) {
    // Help after another valid option still gives a successful parse, with the help flag set.
    auto r = ParseOptions({"--frames", "3", "--help"});
    ASSERT_TRUE(r.options);
    EXPECT_TRUE(r.options->help);
    // The list is kept by hand: a new flag is checked against the usage text only once it is added
    // here.
    for (const char* flag : {"--help", "--headless", "--seconds", "--frames", "--seed", "--scene",
                             "--data-dir", "--window", "--screenshot", "--time-scale", "--bench-render",
                             "--record", "--replay", "--watch", "--msaa", "--shadows", "--tester"})
        EXPECT_NE(App::Usage().find(flag), std::string::npos) << flag;
}

// The expected default follows NDEBUG as this test is compiled, so the test and the parser must be
// built with the same setting.
TEST(Options, TesterToolsAreOnlyInTheDebugBuildUnlessAsked) {
#ifdef NDEBUG
    EXPECT_FALSE(ParseOptions({}).options->tester) << "a player's game starts without them";
#else
    EXPECT_TRUE(ParseOptions({}).options->tester);
#endif
    EXPECT_TRUE(ParseOptions({"--tester"}).options->tester);
    // The editor switch brings the tester tools with it, in either build.
    EXPECT_TRUE(ParseOptions({"--editor"}).options->tester);
    EXPECT_FALSE(ParseOptions({"--tester=1"}).options) << "the switch takes no value";
}

TEST(Options, DefaultDataDirIsThePerUserFolder) {
    App::Options o;
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv.
    std::string saved = old ? old : "";
    setenv("XDG_DATA_HOME", "/home/u/.data", 1);
    EXPECT_EQ(o.ResolvedDataDir(), "/home/u/.data/cinema");
    unsetenv("XDG_DATA_HOME");
    // HOME is set to its own value, or to /root if it has none, so the fallback path below has a
    // folder to start from.
    setenv("HOME", getenv("HOME") ? getenv("HOME") : "/root", 1);
    EXPECT_EQ(o.ResolvedDataDir(), std::string(getenv("HOME")) + "/.local/share/cinema");
    // If the variable was not set before, the unsetenv above has already put that state back.
    if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

} // namespace
