// Runs that can't end well are refused at start with exit code 2, before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

// One refused run: `args` is appended to the command line, and `output` is a part of the text the
// run must print.
struct StartCase {
    std::string args;
    std::string output;
};

TEST(StartChecks, RefusedRunsExitWithCodeTwoAndSayWhy) {
    const fs::path dir = fs::temp_directory_path() / ("cinema-start-checks-" + std::to_string(::getpid()));
    // create_directories makes storage.json itself a folder, so reading it as a file fails
    // whatever rights the test's user has.
    fs::create_directories(dir / "store" / "storage.json"); // a store file that can't be read
    // The unnamed stream closes at the end of the statement, so the file is complete before any
    // command starts.
    std::ofstream(dir / "file") << "not a folder";
    // The first two cases lie one above their limits, which agree at 60 frames a second: 100000000
    // seconds are 6000000000 frames. The `file/sub` case fails because a folder can't be made
    // below a regular file.
    const StartCase cases[] = {
        {"--seconds 100000001", "--seconds '100000001' is not valid: expected a number of seconds above 0, at most 100000000"},
        {"--frames 6000000001", "--frames '6000000001' is not valid: expected a whole number of frames, at least 1 and at most 6000000000"},
        {"--data-dir '" + (dir / "file").string() + "'", "--data-dir '" + (dir / "file").string() + "' is not a folder"},
        {"--data-dir '" + (dir / "file" / "sub").string() + "'", "can't be made"},
        {"--data-dir '" + (dir / "store").string() + "'", (dir / "store" / "storage.json").string() + " can't be read"},
        {"--data-dir '" + dir.string() + "' --assets '" + (dir / "none").string() + "'", "--assets '" + (dir / "none").string() + "': no such folder"},
    };
    for (const auto& c : cases) {
        // The case's arguments come last, so the frames case passes `--frames` twice, and the
        // valid 3 in front must not hide the bad value.
        const auto r = AppTest::RunCommand("'" + std::string(CINEMA_EXE) + "' --headless --frames 3 " + c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.output), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("stored level count"), std::string::npos) << "nothing ran: " << r.output;
    }
    EXPECT_TRUE(fs::is_directory(dir / "store" / "storage.json")) << "the unreadable store is kept";
    fs::remove_all(dir);
}

TEST(StartChecks, AnotherAssetsFolderIsUsedWhenGiven) {
    const fs::path copy = fs::temp_directory_path() / ("cinema-assets-copy-" + std::to_string(::getpid()));
    fs::copy(CINEMA_ASSETS_DIR, copy, fs::copy_options::recursive);
    // Starting from `/` means that assets can't be found by a path relative to the working folder.
    const std::string run = "cd / && '" + std::string(CINEMA_EXE) + "' --headless --frames 3 --data-dir /tmp/cinema-assets-run --assets '" +
                            copy.string() + "'";
    auto r = AppTest::RunCommand(run);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("3 frames"), std::string::npos) << r.output;
    // Opening the stream empties the old main.json first. The same command succeeded just before,
    // so the refusal that follows comes from this one change and shows that the copy is what gets
    // read.
    std::ofstream(copy / "scenes" / "main.json") << "{\"objects\": 5}"; // only the copy is broken
    r = AppTest::RunCommand(run);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find("scenes/main.json: /objects: expected an array of objects, got 5"), std::string::npos) << r.output;
    fs::remove_all(copy);
}

} // namespace
