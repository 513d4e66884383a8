/*
 * Keeps integers in a map in memory backed by one JSON file, and named texts as separate files in
 * a folder beside it. The first access to the values loads the file through EnsureLoaded; later
 * reads come from memory, and a change to the map rewrites the whole file through Save. Documents
 * are not cached, so their calls go to the disk. The state is static and has no mutex. No other
 * method takes the folder's lock, so a program that wants it calls Lock itself, after
 * SetDataDirectory, because moving to another folder releases it.
 */
#include "engine/storage/Storage.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <sys/file.h>
#include <system_error>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/storage/AtomicFile.h"

namespace Engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "storage.json";
constexpr const char* kDocumentsFolder = "documents";
constexpr const char* kLockFile = "lock";

// A name is one plain file name, so no document can escape its folder.
void CheckDocumentName(std::string_view name) {
    // "level-1.json" passes, while "a/b" fails on the slash. The cast matters because isalnum is
    // undefined for negative values, which a plain char can hold for bytes above 127.
    const bool plain =
        !name.empty() && name != "." && name != ".." && std::all_of(name.begin(), name.end(), [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
        });
    if (!plain)
        throw std::invalid_argument("Storage: '" + std::string(name) + "' is not a valid document name");
}

// All or nothing: the first bad entry throws, so the caller never receives a partly filled map.
std::map<std::string, int32_t, std::less<>> Parse(const std::string& text) {
    const nlohmann::json j = ParseData(kFileName, text); // bounded depth, no duplicate keys
    if (!j.is_object())
        throw std::runtime_error(std::string("expected a JSON object, found ") + j.type_name());
    std::map<std::string, int32_t, std::less<>> values;
    for (const auto& [key, value] : j.items()) {
        if (!value.is_number_integer())
            throw std::runtime_error("key \"" + key + "\": expected an integer, found " + value.type_name());
        // The parser stores non-negative integers as unsigned and negative ones as signed, so each
        // kind is compared in its own type. 2147483648 is refused as one above the limit, and
        // -2147483648 just passes. Reading 18446744073709551615 as int64_t without this check
        // would turn it into -1 and let it through.
        const bool tooBig = value.is_number_unsigned()
                                ? value.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max())
                                : value.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                      value.get<int64_t>() > std::numeric_limits<int32_t>::max();
        if (tooBig)
            throw std::runtime_error("key \"" + key + "\": " + value.dump() + " is outside the 32-bit range");
        const int64_t v = value.get<int64_t>();
        values.emplace(key, static_cast<int32_t>(v));
    }
    return values;
}

} // namespace

std::string Storage::DefaultDirectory() {
    // XDG base directories: a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The first usable setting wins: XDG_DATA_HOME=/data gives /data/cinema. With neither variable
    // set the result is a relative path, so it depends on the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "cinema").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "cinema").string();
    Log::Warning("Storage: neither XDG_DATA_HOME nor HOME is set; keeping data in ./cinema-data");
    return "cinema-data";
}

void Storage::SetDataDirectory(const std::string& dir) {
    // Naming the current folder again keeps the lock but still drops the cached values, so the
    // next access reads the file anew. Clearing _unreadable lifts the ban on saving that belonged
    // to the old file; _onDisk and _notSaved are reset by EnsureLoaded.
    if (dir != _directory) ReleaseLock();
    _directory = dir;
    _values.reset();
    _unreadable.clear();
    _writeFailures.clear();
}

void Storage::ReleaseLock() {
    if (_lock < 0) return;
    ::close(_lock); // the lock goes with the descriptor
    _lock = -1;
}

std::string Storage::Lock() {
    if (_lock >= 0) return "";
    const fs::path folder = DataDirectory();
    const fs::path file = folder / kLockFile;
    std::error_code ec;
    fs::create_directories(folder, ec);
    // A folder that can't be locked at all (a file system without locks) is used unlocked, as before.
    const auto unlocked = [&](int error) {
        Log::Warning("Storage: couldn't lock the data folder " + folder.string() + " (" +
                     std::strerror(error) + "); another game on it would not be noticed");
        // An empty text counts as success for the caller, but _lock stays -1, so a later call
        // tries again. This path also returns before the removal of temporary files further down.
        return std::string();
    };
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) return unlocked(errno);
    // The lock is the kernel's: it ends with the process however that ends, so a game that was killed
    // leaves a file the next one simply takes over.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Copied at once, because pread and close can overwrite errno before it is examined.
        const int error = errno;
        char holder[32] = {};
        const ssize_t n = ::pread(fd, holder, sizeof holder - 1, 0);
        ::close(fd);
        if (error != EWOULDBLOCK) return unlocked(error);
        // Only the bytes actually read are used, and everything after the last digit is cut:
        // "4321\n" becomes "4321". An empty file gives an empty text, and the message then leaves
        // the process out.
        std::string pid(holder, n > 0 ? static_cast<size_t>(n) : 0);
        while (!pid.empty() && !std::isdigit(static_cast<unsigned char>(pid.back())))
            pid.pop_back();
        return "the data folder " + folder.string() + " is in use by another cinema" +
               (pid.empty() ? std::string() : " (process " + pid + ")") +
               "; close that one first, or give this one another folder with --data-dir";
    }
    const std::string pid = std::to_string(::getpid()) + "\n";
    // The file is emptied first so a shorter id leaves no digits of a longer one: "99\n" written
    // over "12345\n" would otherwise read "99\n45\n". Failing to note the id only costs a warning,
    // since the lock itself is already held.
    if (::ftruncate(fd, 0) != 0 ||
        ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size()))
        Log::Warning("Storage: couldn't note this process in " + file.string() + ": " + std::strerror(errno));
    // The descriptor stays open on purpose, as closing it would drop the lock. The clean-up below
    // has to come after the lock is won; before that, a temporary file could belong to a running
    // process that is about to rename it.
    _lock = fd;
    // Whoever wrote a temporary file that is still here died before renaming it: nothing else writes here.
    for (const fs::path& dir : {folder, folder / kDocumentsFolder})
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.path().extension() == ".tmp" && entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
    return "";
}

std::string Storage::DataDirectory() {
    if (_directory.empty()) _directory = DefaultDirectory();
    return _directory;
}

std::string Storage::FilePath() {
    return (fs::path(DataDirectory()) / kFileName).string();
}

void Storage::EnsureLoaded() {
    if (_values) return;
    // Set before the file is touched, so an engaged _values means "load was tried". Whatever goes
    // wrong below, the map exists and is empty, and the file is not tried again until
    // SetDataDirectory resets it.
    _values.emplace();
    _onDisk.clear();
    _notSaved.clear();
    const std::string path = FilePath();
    std::error_code ec;
    if (!fs::exists(path, ec)) return;
    std::string text;
    try {
        // A folder in its place is out of reach like a file without permissions, not corrupt.
        if (fs::is_directory(path, ec)) throw std::runtime_error("couldn't read it: it is a folder");
        text = ReadDataFile(path, kFileName);
    } catch (const UnfitFileError& e) {
        SetAsideCorrupt(path, e.what());
        return;
    } catch (const std::exception& e) {
        // Not corrupt, only out of reach (permissions, a folder in its place): it stays where it is and
        // nothing is saved over it this run.
        _unreadable = "Storage: " + path + " can't be read (" + e.what() +
                      "); it is kept as it is, values read as empty and none are saved";
        Log::Warning(_unreadable);
        return;
    }
    try {
        *_values = Parse(text);
        // Reached only when Parse succeeded. If it throws, neither map has been assigned and both
        // stay empty.
        _onDisk = *_values;
    } catch (const std::exception& e) {
        SetAsideCorrupt(path, e.what());
    }
}

void Storage::SetAsideCorrupt(const std::string& path, const std::string& why) {
    // An earlier copy set aside is never overwritten: the next free name is used.
    std::error_code ec;
    std::string aside = path + ".corrupt";
    // exists follows symbolic links and reports a dangling one as missing, so is_symlink is asked
    // too; otherwise the rename would replace that link. With ".corrupt" and ".corrupt.1" taken,
    // the loop stops at ".corrupt.2".
    for (int n = 1; fs::exists(aside, ec) || fs::is_symlink(aside, ec); ++n)
        aside = path + ".corrupt." + std::to_string(n);
    std::error_code renameError;
    fs::rename(path, aside, renameError);
    std::string line = "Storage: " + path + " is unreadable (" + why + "); reading it as empty";
    line += renameError ? " (couldn't keep it aside as " + aside + ": " + renameError.message() + ")"
                        : ", the file is kept as " + aside;
    Log::Warning(line);
}

std::string Storage::ReadProblem() {
    EnsureLoaded();
    return _unreadable;
}

std::map<std::string, int32_t, std::less<>> Storage::OnDisk() {
    EnsureLoaded();
    return _onDisk;
}

std::string Storage::NotSavedBecause() {
    EnsureLoaded();
    return _notSaved;
}

void Storage::WriteFailed(const std::string& what, const WriteError& e) {
    // A disk that stays full would otherwise fill the log with the same line every time a value changes:
    // each file and cause is logged the first time and then at 10, 100, 1000, ... failures.
    const std::string key = what + "\n" + std::to_string(e.error);
    // The loop strips trailing zeros and keeps reporting only if nothing but a leading 1 remains.
    // 100 goes to 10 and then 1, so it is logged; 20 goes to 2, whose remainder is not zero, so it
    // is silent. A count of 1 skips the loop and is logged.
    const int count = ++_writeFailures[key];
    bool report = true;
    for (int n = count; n > 1 && report; n /= 10)
        report = n % 10 == 0;
    if (!report) return;
    Log::Error("Storage: couldn't save " + what + ": " + e.what() +
               (count > 1 ? " (" + std::to_string(count) + " times so far)" : ""));
}

std::string Storage::WriteCause(int error) {
    if (error == ENOSPC) return "disk full";
    if (error == EDQUOT) return "disk quota reached";
    return std::strerror(error);
}

// Callers run EnsureLoaded first: _values must be engaged here, and _unreadable must already tell
// whether the file may be replaced.
void Storage::Save() {
    if (!_unreadable.empty()) {
        Log::Error("Storage: not saved, " + FilePath() + " could not be read and is kept as it is");
        return;
    }
    nlohmann::json j = nlohmann::json::object();
    // The whole map is written each time, so one successful save also brings in changes that
    // earlier failed saves left only in memory.
    for (const auto& [key, value] : *_values)
        j[key] = value;
    std::string text;
    try {
        text = j.dump();
    } catch (const std::exception& e) {
        // dump refuses keys that are not valid UTF-8.
        _notSaved = e.what();
        Log::Error(std::string("Storage: couldn't save the values: ") + e.what());
        return;
    }
    try {
        AtomicFile::Write(FilePath(), text);
        // Updated only after the write returned, so after a failure _onDisk still describes the
        // older file while _values holds the newer numbers.
        _onDisk = *_values;
        _notSaved.clear();
    } catch (const WriteError& e) {
        _notSaved = WriteCause(e.error);
        WriteFailed("the values", e);
    }
}

bool Storage::HasKey(std::string_view key) {
    EnsureLoaded();
    return _values->find(key) != _values->end();
}

int32_t Storage::GetInt(std::string_view key, int32_t defaultValue) {
    EnsureLoaded();
    const auto it = _values->find(key);
    // The default is handed back without being stored, so reading a missing key neither adds it
    // nor causes a write.
    return it == _values->end() ? defaultValue : it->second;
}

void Storage::SetInt(std::string_view key, int32_t value) {
    EnsureLoaded();
    const auto it = _values->find(key);
    if (it != _values->end()) {
        if (it->second == value) return; // unchanged: nothing to write
        it->second = value;
    } else {
        _values->emplace(std::string(key), value);
    }
    Save();
}

void Storage::DeleteKey(std::string_view key) {
    EnsureLoaded();
    const auto it = _values->find(key);
    if (it == _values->end()) return;
    _values->erase(it);
    Save();
}

std::map<std::string, int32_t, std::less<>> Storage::All() {
    EnsureLoaded();
    return *_values;
}

void Storage::DeleteAll() {
    EnsureLoaded();
    _values->clear();
    Save();
    std::error_code ec;
    const fs::path documents = fs::path(DataDirectory()) / kDocumentsFolder;
    // Runs whether or not the save above succeeded. A missing folder is no error for remove_all.
    fs::remove_all(documents, ec);
    if (ec)
        Log::Error("Storage: couldn't delete the documents in " + documents.string() + ": " + ec.message());
}

std::string Storage::DocumentPath(std::string_view name) {
    CheckDocumentName(name);
    // The name check has to come first: joining an absolute path with "/" would discard the data
    // folder, and a slash in the name could lead out of the documents folder.
    return (fs::path(DataDirectory()) / kDocumentsFolder / std::string(name)).string();
}

std::optional<std::string> Storage::ReadDocument(std::string_view name) {
    const std::string path = DocumentPath(name);
    std::error_code ec;
    if (!fs::exists(path, ec)) return std::nullopt;
    return ReadDataFile(path, path);
}

bool Storage::WriteDocument(std::string_view name, std::string_view text) {
    std::string path;
    try {
        // DocumentPath throws invalid_argument for a bad name, which ends in the general handler
        // below, so this method returns false where ReadDocument would throw. WriteError is caught
        // first because it is itself a std::exception and its errno value is needed to count
        // repeated failures.
        path = DocumentPath(name);
        AtomicFile::Write(path, text);
        return true;
    } catch (const WriteError& e) {
        WriteFailed(path, e);
        return false;
    } catch (const std::exception& e) {
        Log::Error(std::string("Storage: couldn't save a document: ") + e.what());
        return false;
    }
}

std::map<std::string, std::string, std::less<>> Storage::Documents() {
    std::map<std::string, std::string, std::less<>> documents;
    std::error_code ec;
    // With the error code passed in, a missing documents folder yields an empty loop instead of an
    // exception.
    for (const auto& entry : fs::directory_iterator(fs::path(DataDirectory()) / kDocumentsFolder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file(ec) || name.ends_with(".aside") || name.ends_with(".tmp")) continue;
        try {
            // The optional is empty if the file vanished since it was listed. A file that can't be
            // read, or whose name is not a valid document name, throws and is skipped with a
            // warning, so one bad file doesn't hide the others.
            if (auto text = ReadDocument(name)) documents.emplace(name, std::move(*text));
        } catch (const std::exception& e) {
            Log::Warning(std::string("Storage: ") + e.what());
        }
    }
    return documents;
}

void Storage::DeleteDocument(std::string_view name) {
    const std::string path = DocumentPath(name);
    std::error_code ec;
    // Removing a file that isn't there sets no error, so deleting a missing document is silent.
    fs::remove(path, ec);
    if (ec) Log::Error("Storage: couldn't delete " + path + ": " + ec.message());
}

std::string Storage::SetDocumentAside(std::string_view name) {
    const std::string path = DocumentPath(name);
    const std::string aside = path + ".aside";
    std::error_code ec;
    if (!fs::exists(path, ec)) return {};
    fs::rename(path, aside, ec);
    if (ec) {
        Log::Error("Storage: couldn't set " + path + " aside as " + aside + ": " + ec.message());
        return {};
    }
    return aside;
}

} // namespace Engine
