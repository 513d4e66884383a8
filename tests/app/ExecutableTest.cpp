// Runs the built `cinema` the way a user or a CI job does.

#include "app/render/RenderList.h"
#include "app/support/Xvfb.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace {

using AppTest::RunCommand;

// The commands below put this path in single quotes, so a build folder with spaces in its name
// still reaches the shell as one word.
const std::string Exe = CINEMA_EXE;
// Each test process keeps its saved data apart, so tests running side by side never share a store.
const std::string DataHome = "/tmp/cinema-exe-test-" + std::to_string(getpid());

// Runs with no display in sight, so nothing here opens a window by accident.
AppTest::CommandResult Cinema(const std::string& args) {
    // The arguments are appended unquoted for the shell to split, so a caller passing a path with
    // spaces must quote it itself.
    return RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + DataHome + " '" + Exe + "' " + args);
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// One row of the command line table: the argument text handed to Cinema(), the exit code it must
// give, and a fragment that may stand anywhere in the combined output.
struct CliCase {
    const char* args;
    int exitCode;
    const char* output;
};

class CliRun : public testing::TestWithParam<CliCase> {};

// The output goes into both failure messages, because a wrong exit code is seldom understandable
// without the message printed beside it.
TEST_P(CliRun, ExitsWithTheRightCodeAndMessage) {
    const CliCase& c = GetParam();
    auto r = Cinema(c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_TRUE(Contains(r.output, c.output)) << r.output;
}

// Help ends with 0, while a command line that can't be carried out ends with 2. The --fly row
// spans a line break, so it also pins the order: the error first, the usage text straight after
// it. The last row relies on Cinema() removing both display variables.
INSTANTIATE_TEST_SUITE_P(Table, CliRun,
                         testing::Values(CliCase{"--help", 0, "Usage: cinema"},
                                         CliCase{"--fly", 2, "unknown option '--fly'\nUsage: cinema"},
                                         CliCase{"--headless --frames ten", 2, "--frames 'ten' is not valid"},
                                         CliCase{"--headless --window 10", 2, "WIDTHxHEIGHT"},
                                         CliCase{"--headless --scene /nonexistent/level.json", 2,
                                                 "'/nonexistent/level.json': no such file"},
                                         CliCase{"--bench-render 5", 2, "needs a display"}));

TEST(Executable, WithoutADisplayTellsHowToRunHeadlessInOneLine) {
    auto r = Cinema("--frames 3");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.output, "no display")) << r.output;
    EXPECT_TRUE(Contains(r.output, "--headless")) << r.output;
    // Exactly one newline means one finished line; the usage text after the message would break
    // this.
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(Executable, AnUnreachableDisplayCountsAsNoDisplay) {
    // Built by hand, because Cinema() would remove the DISPLAY value under test. The variable is
    // set here but no server is expected behind it, so the program has to try connecting rather
    // than just look at the variable.
    auto r = RunCommand("env -u WAYLAND_DISPLAY DISPLAY=:4321 '" + Exe + "' --frames 3");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(Contains(r.output, "no display")) << r.output;
    EXPECT_TRUE(Contains(r.output, "--headless")) << r.output;
}

// A frame is 1/60 of a second, so 7 frames print as 0.12 (7 / 60 = 0.1167). At time scale 2 each
// frame advances 1/30 of a game second, so 2 game seconds still take 60 frames. With both limits
// given the earlier one wins: 10 frames come before the 60 that one second needs.
TEST(Executable, HeadlessRunsStopAtTheGameTimeLimitAndSummarise) {
    struct Case {
        const char* args;
        const char* summary;
    } cases[] = {
        {"--headless --frames 7", "cinema: 7 frames, 0.12 game seconds"},
        {"--headless --seconds 1", "cinema: 60 frames, 1.00 game seconds"},
        {"--headless --seconds 2 --time-scale 2", "cinema: 60 frames, 2.00 game seconds"},
        {"--headless --seconds 1 --frames 10 --seed 4", "cinema: 10 frames"},
    };
    for (const auto& c : cases) {
        auto r = Cinema(c.args);
        EXPECT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
        EXPECT_TRUE(Contains(r.output, c.summary)) << c.args << "\n" << r.output;
        EXPECT_TRUE(Contains(r.output, "wall seconds")) << r.output;
        EXPECT_TRUE(Contains(r.output, "scene:")) << r.output;
    }
}

// A picture of the scene, not a blank or single-colour frame: many colours, none covering nearly all of it.
void ExpectScreenshotShowsTheScene(const std::filesystem::path& png) {
    int w = 0, h = 0, channels = 0;
    // The final 3 makes the loader deliver three bytes per pixel whatever the file holds; the
    // indexing by i * 3 below depends on it.
    unsigned char* data = stbi_load(png.c_str(), &w, &h, &channels, 3);
    ASSERT_NE(data, nullptr) << "cannot read " << png;
    EXPECT_EQ(w, 540);
    EXPECT_EQ(h, 960);
    std::map<int, size_t> colours;
    const size_t pixels = static_cast<size_t>(w) * h;
    // Keeps the top four bits of each channel and packs them into a 12-bit key, so faint shading
    // doesn't pass for many colours. For example (200, 100, 50) becomes 12, 6, 3 and the key
    // 0xC63.
    for (size_t i = 0; i < pixels; ++i)
        ++colours[(data[i * 3] >> 4) << 8 | (data[i * 3 + 1] >> 4) << 4 | (data[i * 3 + 2] >> 4)];
    stbi_image_free(data);
    size_t largest = 0;
    for (const auto& [colour, count] : colours) largest = std::max(largest, count);
    EXPECT_GT(colours.size(), 40u) << "the screenshot looks blank";
    // At 540x960 there are 518400 pixels, so one colour may cover fewer than 414720 of them.
    EXPECT_LT(largest, pixels * 8 / 10) << "one colour covers most of the picture";
}

class Screenshot : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        display = AppTest::XvfbDisplay(&why);
        if (display.empty()) SKIP_WITHOUT_DISPLAY("screenshot test skipped: " + why);
        dir = std::filesystem::temp_directory_path() / ("cinema-shot-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        // The folder name is still empty when SetUp gave up before making one; TearDown runs in
        // that case too.
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    AppTest::CommandResult Run(const std::string& args) {
        // Removing WAYLAND_DISPLAY leaves the virtual X display as the one to open on, not the
        // desktop of whoever runs the tests. Software rendering frees the pictures from needing a
        // graphics card.
        return RunCommand("env -u WAYLAND_DISPLAY XDG_DATA_HOME=" + DataHome + " DISPLAY=" + display +
                          " LIBGL_ALWAYS_SOFTWARE=1 '" + Exe +
                          "' " + args);
    }
    std::string display;
    std::filesystem::path dir;
};

TEST_F(Screenshot, WindowedRunWritesThePictureOfItsLastFrame) {
    auto png = dir / "out.png";
    auto r = Run("--frames 5 --screenshot '" + png.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ExpectScreenshotShowsTheScene(png);
}

TEST_F(Screenshot, HeadlessRunRendersItOffScreen) {
    auto png = dir / "headless.png";
    auto r = Run("--headless --frames 5 --screenshot '" + png.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_TRUE(Contains(r.output, "cinema: 5 frames")) << r.output;
    ExpectScreenshotShowsTheScene(png);
}

// Kept out of the Screenshot fixture, whose SetUp needs a virtual display, so this still runs on a
// machine that has none.
TEST(HeadlessScreenshot, WithoutAnyDisplayRendersThroughTheOffscreenDriver) {
    auto png =
        std::filesystem::temp_directory_path() / ("cinema-nodisplay-" + std::to_string(getpid()) + ".png");
    auto r = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY LIBGL_ALWAYS_SOFTWARE=1 '" + Exe +
                        "' --headless --frames 3 --screenshot '" + png.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // A failed ASSERT inside the helper returns from the helper alone, so the picture is removed
    // below either way.
    ExpectScreenshotShowsTheScene(png);
    std::filesystem::remove(png);
}

TEST_F(Screenshot, AnUnwritablePathFailsWithItsName) {
    auto r = Run("--headless --frames 1 --screenshot /nonexistent/dir/out.png");
    // Code 1, not the 2 of a refused command line: the arguments are valid and the failure comes
    // from writing the file.
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_TRUE(Contains(r.output, "/nonexistent/dir/out.png")) << r.output;
}

} // namespace
