#pragma once
// The persistent key-value store of integers (the game keeps its level counter here).
//
// The values live in one JSON file, "storage.json", in the data directory: $XDG_DATA_HOME/cinema, or
// ~/.local/share/cinema when XDG_DATA_HOME is unset or not absolute, or the folder given to
// SetDataDirectory (the executable's --data-dir flag). Every change rewrites the file crash-safe (temporary
// file, then rename), so a crash leaves either the old or the new file.
// A missing file reads as empty. A file that cannot be parsed also reads as empty, with a warning naming
// the file and the fault; it is renamed to "storage.json.corrupt" (or ".corrupt.1", ".corrupt.2", ... when
// that exists) so its content is not lost. A file that cannot be read at all (permissions) is not corrupt:
// it stays in place, values read as empty and nothing is saved over it; ReadProblem() says so.
// A failed write is logged as an error; the value stays in memory for the rest of the run.
// Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Storage {
public:
    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Moves the store to `dir` (the file there is read at the next access). An empty text returns to the
    // per-user default folder.
    static void SetDataDirectory(const std::string& dir);
    static std::string DataDirectory();
    // Full path of the store's file.
    static std::string FilePath();
    // Why the store's file exists but can't be read ("" when it can, or is missing).
    static std::string ReadProblem();

private:
    static void EnsureLoaded();
    static void Save();
    static std::string DefaultDirectory();

    static inline std::string _directory;
    static inline std::optional<std::map<std::string, int32_t, std::less<>>> _values;
    static inline std::string _unreadable; // the warning about a file that can't be read
};

} // namespace Engine
