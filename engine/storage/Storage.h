#pragma once
// The persistent key-value store of integers, and of whole documents beside them.
//
// The values live in one JSON file, "storage.json", in the data directory: $XDG_DATA_HOME/cinema, or
// ~/.local/share/cinema when XDG_DATA_HOME is unset or not absolute, or the folder given to
// SetDataDirectory (the executable's --data-dir flag). Every change rewrites the file crash-safe (temporary
// file, then rename), so a crash leaves either the old or the new file.
// A missing file reads as empty. A file that cannot be parsed also reads as empty, with a warning naming
// the file and the fault; it is renamed to "storage.json.corrupt" (or ".corrupt.1", ".corrupt.2", ... when
// that exists) so its content is not lost. A file that cannot be read at all (permissions) is not corrupt:
// it stays in place, values read as empty and nothing is saved over it; ReadProblem() says so.
// A failed write is logged as an error (once per file and cause, then at every tenfold count); the value
// stays in memory for the rest of the run, and OnDisk and NotSavedBecause tell what the file holds.
// A file in the place of the store's file that is no regular file (a device, a pipe) or larger than the
// data files' limit is set aside like a corrupt one; such a document is refused when it is read.
//
// Beside the values the store keeps documents: whole texts under a name (a level's checkpoint), one file
// each in the "documents" folder of the data directory, each written crash-safe like the values. A
// document that does not fit can be set aside (renamed, kept for a look) instead of being deleted.
// DeleteAll removes the documents too.
// One program at a time works on a data folder: Lock takes the folder's lock file for this process.
// Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class WriteError;

class Storage {
public:
    static bool HasKey(std::string_view key);
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Every key and its value, in key order (a recording keeps them to start its replay alike).
    static std::map<std::string, int32_t, std::less<>> All();

    // The text of the document, or nothing when there is none. Throws std::runtime_error naming the file
    // when it exists but cannot be read, is no regular file or is larger than the data files' limit.
    static std::optional<std::string> ReadDocument(std::string_view name);
    // Replaces the document crash-safe. False, with the error logged, when the write failed; the previous
    // text is then still in place.
    static bool WriteDocument(std::string_view name, std::string_view text);
    static void DeleteDocument(std::string_view name);
    // Every document that ReadDocument would find, by name (set-aside and half-written files left out).
    static std::map<std::string, std::string, std::less<>> Documents();
    // Renames the document to DocumentPath(name) + ".aside" (replacing an earlier one), so it is kept but
    // no longer read. Returns the new path, or an empty text when there was nothing to set aside or the
    // rename failed (logged).
    static std::string SetDocumentAside(std::string_view name);
    // Full path of a document's file. Names are plain file names (letters, digits, '-', '_', '.').
    static std::string DocumentPath(std::string_view name);

    // Moves the store to `dir` (the file there is read at the next access). An empty text returns to the
    // per-user default folder.
    static void SetDataDirectory(const std::string& dir);
    static std::string DataDirectory();
    // Full path of the store's file.
    static std::string FilePath();
    // Why the store's file exists but can't be read ("" when it can, or is missing).
    static std::string ReadProblem();
    // The values the store's file holds: those in memory, unless the last write failed.
    static std::map<std::string, int32_t, std::less<>> OnDisk();
    // Why the last write of the values failed ("disk full", ...), or "" when the file holds them.
    static std::string NotSavedBecause();

    // Takes the data folder's lock ("lock", holding this process's id) for the rest of the run, or until
    // the store moves to another folder. "" when taken (or when the folder can't be locked at all, with a
    // warning); else why not, naming the holder.
    static std::string Lock();

private:
    static void EnsureLoaded();
    static void Save();
    static std::string DefaultDirectory();
    static void SetAsideCorrupt(const std::string& path, const std::string& why);
    static void WriteFailed(const std::string& what, const WriteError& e);
    static std::string WriteCause(int error);
    static void ReleaseLock();

    static inline std::string _directory;
    static inline std::optional<std::map<std::string, int32_t, std::less<>>> _values;
    static inline std::string _unreadable; // the warning about a file that can't be read
    static inline std::map<std::string, int32_t, std::less<>> _onDisk;
    static inline std::string _notSaved;
    static inline std::map<std::string, int> _writeFailures; // by file and cause
    static inline int _lock = -1;
};

} // namespace Engine
