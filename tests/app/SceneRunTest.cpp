// Headless runs of the executable with the engine scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/support/Xvfb.h"

namespace {

// Gives the text from the first occurrence of `start` up to its newline, or to the end of the
// output when no newline follows. Text that isn't found gives an empty string, so a caller
// comparing two results must first check that one isn't empty, or two missing lines would count as
// equal.
std::string Line(const std::string& output, const std::string& start) {
    const size_t at = output.find(start);
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

class SceneRun : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's data
        // folder.
        dataDir = std::filesystem::temp_directory_path() / ("cinema-scene-run-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override { std::filesystem::remove_all(dataDir); }
    AppTest::CommandResult Run(const std::string& args) {
        // `env -u` takes both display variables away for this command only, so a run passes only
        // if it needs no display.
        return AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) + "' --headless --data-dir '" +
                                   dataDir.string() + "' " + args);
    }
    std::filesystem::path dataDir;
};

TEST_F(SceneRun, TheSameSeedAndSceneEndInTheSameState) {
    const std::string demo = std::string(CINEMA_ASSETS_DIR) + "/scenes/demo.json";
    auto a = Run("--seconds 5 --seed 11 --scene '" + demo + "'");
    auto b = Run("--seconds 5 --seed 11 --scene '" + demo + "'");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    const std::string digest = Line(a.output, "state digest: ");
    ASSERT_FALSE(digest.empty()) << a.output;
    EXPECT_EQ(digest, Line(b.output, "state digest: "));
    // 5 seconds at 60 frames a second make 300 frames.
    EXPECT_NE(Line(a.output, "cinema: 300 frames"), "") << a.output;

    // Walking agents move: a shorter run ends elsewhere.
    auto c = Run("--seconds 2 --seed 11 --scene '" + demo + "'");
    EXPECT_NE(digest, Line(c.output, "state digest: "));
}

TEST_F(SceneRun, AMalformedSceneIsRefusedWithItsFileAndPlace) {
    const auto bad = dataDir / "bad.json";
    std::FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs(R"({"objects": [{"name": "A", "components": [{"type": "Camera", "fieldOfView": "wide"}]}]})", f);
    std::fclose(f);
    auto r = Run("--frames 1 --scene '" + bad.string() + "'");
    EXPECT_EQ(r.exitCode, 2);
    // The place counts from zero: the first component of the first object.
    EXPECT_NE(r.output.find("bad.json: /objects/0/components/0/fieldOfView: field 'fieldOfView' of Camera: expected a number"),
              std::string::npos)
        << r.output;
}

} // namespace
