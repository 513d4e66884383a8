#pragma once
// A virtual X display for tests that need a window: started once per test program on a free display
// the server picks itself, stopped when the program ends.

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace AppTest {

// True under CI (CI=true), where a test that needs a display must not pass by skipping.
inline bool InCi() {
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

// The display name (":1"), or empty when Xvfb is missing or would not start; `why` says which.
const std::string& XvfbDisplay(std::string* why = nullptr);

struct CommandResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};
// Runs a shell command line and collects what it prints.
CommandResult RunCommand(const std::string& command);

} // namespace AppTest

// Skips a test that cannot get a display or a window; under CI that is a failure, since CI installs Xvfb.
// Use in a test body or SetUp().
#define SKIP_WITHOUT_DISPLAY(reason)                                                                      \
    do {                                                                                                   \
        if (AppTest::InCi()) FAIL() << (reason) << " (CI=true: a test that needs a display fails here)";  \
        else GTEST_SKIP() << (reason);                                                                     \
    } while (0)
