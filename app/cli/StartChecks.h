#pragma once
// Checks made once at start, before anything runs, so a run never ends in a false success.
#include <string>

#include "app/cli/Options.h"

namespace App {

// The assets folder: --assets, else "share/cinema/assets" beside an installed program's "bin" folder,
// else the source tree's folder the program was built from.
std::string ResolveAssetsDir(const Options& options, const std::string& builtIn);
// "" when `dir` is a folder (made if missing) that a file can be written in; else why not.
std::string DataDirProblem(const std::string& dir);

} // namespace App
