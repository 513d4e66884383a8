#pragma once
// A virtual X display for tests that need a window: started once per test program on a free display
// the server picks itself, stopped when the program ends.

#include <string>

namespace AppTest {

// The display name (":1"), or empty when Xvfb is missing or would not start; `why` says which.
const std::string& XvfbDisplay(std::string* why = nullptr);

struct CommandResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};
// Runs a shell command line and collects what it prints.
CommandResult RunCommand(const std::string& command);

} // namespace AppTest
