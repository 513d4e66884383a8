#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file in the
// same folder (a name of its own per process and write, ending in ".tmp"), are flushed to disk, and the
// temporary file is renamed over the target.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

// A failed write: the message names the file and the system's reason; `error` is the errno value.
class WriteError : public std::runtime_error {
public:
    WriteError(const std::string& message, int error) : std::runtime_error(message), error(error) {}
    int error;
};

class AtomicFile {
public:
    // Replaces the file at `path` with `bytes`, creating missing parent folders. Throws WriteError naming
    // the file and the system's reason when any step fails; the old file is then left as it was.
    static void Write(const std::filesystem::path& path, std::string_view bytes);

    // The temporary file the next Write of `path` in this process uses (a crash can leave one behind there).
    static std::filesystem::path NextTemporaryPath(const std::filesystem::path& path);

    // The whole content of the file at `path`. Throws std::runtime_error naming the file and the reason
    // when it cannot be opened or read.
    static std::string Read(const std::filesystem::path& path);
};

} // namespace Engine
