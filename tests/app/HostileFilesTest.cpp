// `cinema --scene` with each file of the hostile corpus refuses it with a message and exit code 2.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/support/Xvfb.h"

namespace {

TEST(HostileFiles, EachCorpusSceneEndsTheRunWithExitCodeTwo) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(CINEMA_TEST_DATA_DIR) / "hostile")) {
        if (!e.is_regular_file()) continue;
        ++files;
        const auto r = AppTest::RunCommand("'" + std::string(CINEMA_EXE) + "' --headless --frames 3 --data-dir /tmp/cinema-hostile-run --scene '" +
                                           e.path().string() + "'");
        EXPECT_EQ(r.exitCode, 2) << e.path() << "\n" << r.output;
        EXPECT_NE(r.output.find(e.path().string() + ": "), std::string::npos) << r.output;
    }
    EXPECT_GE(files, 10);
}

} // namespace
