// The balance report: its options and files, and the campaign's targets checked over three seeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <unistd.h>

#include "app/balance/Balance.h"
#include "app/cli/Options.h"
#include "app/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, so its absence shows up in the caller's
// checks on the content.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Balance, OptionsAreParsedAndTheFilesBelongToTheReport) {
    auto r = App::ParseOptions({"--balance", "3", "--csv", "out.csv", "--plot", "out.svg"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->balanceSeeds, 3);
    EXPECT_EQ(r.options->balanceCsvPath, "out.csv");
    EXPECT_EQ(r.options->balancePlotPath, "out.svg");
    // Refused are a count of zero, a count that is no number, either file option without
    // --balance, and --balance without its count.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{{"--balance", "0"},
                                                                                     {"--balance", "x"},
                                                                                     {"--csv", "out.csv"},
                                                                                     {"--plot", "p.svg"},
                                                                                     {"--balance"}})
        EXPECT_FALSE(App::ParseOptions(bad).options) << bad.front() << " " << bad.back();
    EXPECT_NE(App::Usage().find("--balance N"), std::string::npos);
}

TEST(Balance, TheCsvHasTheAgreedColumnsAndReadsBack) {
    std::vector<App::LevelResult> results(2);
    // The values stand in the order of the CSV columns. The second row has 2 upgrades but 1
    // helper, so swapping those two columns would be noticed.
    results[0] = {1, 7, true, 2.5, 115, 0.75, 0, 0, 41.5, 3, 0};
    results[1] = {2, 7, false, 20.0, 40, 1.5, 2, 1, 612.25, 0, 2};
    const std::string csv = App::BalanceCsv(results);
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "level,seed,won,minutes_to_win,money_earned,idle_minutes,upgrades,helpers,longest_gap_s,stars,perks");
    // The line breaks at both ends make this match a whole row. Minutes are written with three
    // decimals and the gap with one, so 612.25 becomes 612.2; the exact comparison after reading
    // back therefore uses the first row's 41.5, which loses nothing.
    EXPECT_NE(csv.find("\n2,7,0,20.000,40,1.500,2,1,612.2,0,2\n"), std::string::npos) << csv;
    std::vector<App::LevelResult> back;
    std::string error;
    ASSERT_TRUE(App::ParseBalanceCsv(csv, back, error)) << error;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].won);
    EXPECT_FALSE(back[1].won);
    EXPECT_DOUBLE_EQ(back[1].idleMinutes, 1.5);
    EXPECT_EQ(back[1].helpers, 1);
    EXPECT_DOUBLE_EQ(back[0].longestGapSeconds, 41.5);
    EXPECT_EQ(back[0].stars, 3);
    EXPECT_EQ(back[1].perks, 2);
    EXPECT_FALSE(App::ParseBalanceCsv("level,seed\n", back, error));
    EXPECT_FALSE(App::ParseBalanceCsv(csv + "3,1,1\n", back, error));
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;

    const std::string svg = App::BalancePlot(results);
    // Searching backwards from position 0 can match only at the very start, so this asks whether
    // the text begins with the tag.
    EXPECT_EQ(svg.rfind("<svg", 0), 0u);
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find("1 lost"), std::string::npos) << "a level not won is marked";
}

// The whole campaign, three seeds. Too slow for the debug build (some ten CPU minutes), so it runs the
// release executable when one is built (keep it current: cmake --build --preset release --target cinema);
// the levels are read from assets/ either way.
TEST(Balance, EveryLevelIsWonWithinTwoToEightMinutesAndTheCurveDoesNotCollapse) {
    const fs::path release = fs::path(CINEMA_ASSETS_DIR).parent_path() / "build" / "release" / "cinema";
    if (!fs::exists(release))
        GTEST_SKIP() << "no release build at " << release
                     << " (scripts/test balance builds it and runs this)";
    // The process id keeps runs going on at the same time out of each other's files.
    const fs::path folder = fs::temp_directory_path() / ("cinema-balance-test-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const auto run =
        AppTest::RunCommand("'" + release.string() + "' --balance 3 --csv '" + (folder / "b.csv").string() +
                            "' --plot '" + (folder / "b.svg").string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("minutes to win"), std::string::npos) << run.output;
    std::vector<App::LevelResult> results;
    std::string error;
    ASSERT_TRUE(App::ParseBalanceCsv(ReadFile(folder / "b.csv"), results, error)) << error;
    EXPECT_EQ(ReadFile(folder / "b.svg").rfind("<svg", 0), 0u);
    fs::remove_all(folder);

    // The map is ordered by level, which the comparison of each level with the one before it
    // relies on.
    std::map<int, std::vector<double>> minutes;
    for (const auto& r : results) {
        EXPECT_TRUE(r.won) << "level " << r.level << " seed " << r.seed;
        minutes[r.level].push_back(r.minutesToWin);
        EXPECT_GT(r.longestGapSeconds, 0.0) << "level " << r.level << " seed " << r.seed << ": its purchases";
        // A gap between purchases cannot outlast the level itself; the minutes are turned into
        // seconds to compare them.
        EXPECT_LE(r.longestGapSeconds, r.minutesToWin * 60.0 + 1e-6) << "level " << r.level;
    }
    ASSERT_EQ(minutes.size(), 12u);
    double previous = 0.0;
    for (auto& [level, list] : minutes) {
        ASSERT_EQ(list.size(), 3u) << level;
        std::sort(list.begin(), list.end());
        // The middle of the three sorted times, so one odd seed does not decide: 2.9, 3.1 and 9.0
        // give 3.1, which passes although 9.0 is over the limit. The size check above keeps the
        // index valid.
        const double median = list[1];
        EXPECT_GE(median, 2.0) << "level " << level;
        EXPECT_LE(median, 8.0) << "level " << level;
        // A level may be somewhat quicker than the one before, but by no more than a fifth: after
        // a median of 5.0 minutes, 4.1 passes and 3.9 fails. The first level is compared with zero
        // and so passes here.
        EXPECT_GE(median, 0.8 * previous) << "level " << level << " after " << previous;
        previous = median;
    }
}

} // namespace
