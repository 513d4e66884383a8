// `cinema --scene` with each file of the hostile corpus refuses it with a message and exit code 2.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "app/support/Xvfb.h"

namespace {

TEST(HostileFiles, EachCorpusSceneEndsTheRunWithExitCodeTwo) {
    // A data folder of this run's own: a game holds its folder locked, and other checkouts' tests may run
    // beside this one.
    const auto data = std::filesystem::temp_directory_path() / ("cinema-hostile-run-" + std::to_string(::getpid()));
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(CINEMA_TEST_DATA_DIR) / "hostile")) {
        if (!e.is_regular_file()) continue;
        ++files;
        const auto r = AppTest::RunCommand("'" + std::string(CINEMA_EXE) + "' --headless --frames 3 --data-dir '" + data.string() + "' --scene '" +
                                           e.path().string() + "'");
        EXPECT_EQ(r.exitCode, 2) << e.path() << "\n" << r.output;
        EXPECT_NE(r.output.find(e.path().string() + ": "), std::string::npos) << r.output;
    }
    EXPECT_GE(files, 10);
    std::filesystem::remove_all(data);
}

} // namespace
