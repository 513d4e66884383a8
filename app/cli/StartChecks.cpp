/*
 * Chooses the assets folder and tests that the data folder can be used, returning an empty text
 * when it can.
 */
#include "app/cli/StartChecks.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace App {

namespace fs = std::filesystem;

std::string ResolveAssetsDir(const Options& options, const std::string& builtIn) {
    if (!options.assetsDir.empty()) return options.assetsDir;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Goes up from the program's own folder: /opt/x/bin/cinema looks in
        // /opt/x/share/cinema/assets.
        const fs::path installed = exe.parent_path().parent_path() / "share" / "cinema" / "assets";
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    return builtIn;
}

std::string DataDirProblem(const std::string& dir) {
    std::error_code ec;
    if (fs::exists(dir, ec) && !fs::is_directory(dir, ec)) return "'" + dir + "' is not a folder";
    // A folder that already exists is no error here.
    fs::create_directories(dir, ec);
    if (ec) return "'" + dir + "' can't be made: " + ec.message();
    // Only a real write tells: permissions, read-only mounts and quotas all show here.
    const std::string probe = (fs::path(dir) / (".cinema-write-check-" + std::to_string(::getpid()))).string();
    // O_EXCL makes the open fail rather than touch an existing file, so the unlink removes only
    // what this call made.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "'" + dir + "' is not writable: " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

} // namespace App
