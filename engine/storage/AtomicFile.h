#pragma once
// Whole-file writes that never leave a half-written file behind: the bytes go to a temporary file in the
// same folder, are flushed to disk, and the temporary file is renamed over the target.
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

class AtomicFile {
public:
    // Replaces the file at `path` with `bytes`, creating missing parent folders. Throws
    // std::runtime_error naming the file and the system's reason when any step fails; the old file is
    // then left as it was.
    static void Write(const std::filesystem::path& path, std::string_view bytes);

    // The whole content of the file at `path`. Throws std::runtime_error naming the file and the reason
    // when it cannot be opened or read.
    static std::string Read(const std::filesystem::path& path);
};

} // namespace Engine
