#pragma once
// Reading data files (scenes, templates, settings) with limits, so a hostile file is refused whole in
// bounded time and memory: every failure is a LoadError naming the file and the JSON location.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/LoadError.h"

namespace Engine {

// A data file larger than this is refused before it is read.
constexpr std::uintmax_t kMaxDataFileBytes = 16u * 1024u * 1024u;
// Arrays and objects nested deeper than this are refused (each object of a tree takes two levels).
constexpr size_t kMaxDataDepth = 128;

// A file that is there but unfit to be read as it stands: not a regular file (a folder, a device, a pipe)
// or larger than the limit. Unlike a file out of reach (permissions), it will not read any better later.
class UnfitFileError : public LoadError {
public:
    using LoadError::LoadError;
};

// The text of a regular file of at most `maxBytes`; `name` stands for it in messages. Throws
// UnfitFileError for a file that is no regular file or too large, LoadError when it can't be read. A pipe
// or a device is refused without waiting on it or reading from it.
std::string ReadDataFile(const std::filesystem::path& file, const std::string& name,
                         std::uintmax_t maxBytes = kMaxDataFileBytes);
// Whether `path` lies inside `folder` once links are followed in both (so no link leads out).
bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder);
// Parses JSON; refuses nesting deeper than kMaxDataDepth, duplicate keys in one object and numbers no
// double can hold.
nlohmann::json ParseData(const std::string& name, const std::string& text);
// Checks JSON as ParseData does without building what lies below the root's members: returns the root
// with its members, arrays and objects among them left empty. For a quick look at a large file (its
// "name", say).
nlohmann::json ParseDataRoot(const std::string& name, const std::string& text);
// The same limits for CBOR (RFC 8949).
nlohmann::json ParseBinaryData(const std::string& name, const std::vector<uint8_t>& bytes);
// A key as one step of a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string EscapeKey(const std::string& key);
// A short excerpt of a value for messages (about `max` characters), without serialising all of it.
std::string Excerpt(const nlohmann::json& j, size_t max = 60);

} // namespace Engine
