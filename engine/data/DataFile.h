#pragma once
// Reading data files (scenes, templates, settings) with limits, so a hostile file is refused whole in
// bounded time and memory: every failure is a LoadError naming the file and the JSON location.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Engine {

// A data file larger than this is refused before it is read.
constexpr std::uintmax_t kMaxDataFileBytes = 16u * 1024u * 1024u;
// Arrays and objects nested deeper than this are refused (each object of a tree takes two levels).
constexpr size_t kMaxDataDepth = 128;

// The text of a regular file of at most kMaxDataFileBytes; `name` stands for it in messages.
std::string ReadDataFile(const std::filesystem::path& file, const std::string& name);
// Parses JSON; refuses nesting deeper than kMaxDataDepth, duplicate keys in one object and numbers no
// double can hold.
nlohmann::json ParseData(const std::string& name, const std::string& text);
// The same limits for CBOR (RFC 8949).
nlohmann::json ParseBinaryData(const std::string& name, const std::vector<uint8_t>& bytes);
// A key as one step of a JSON pointer ("~" -> "~0", "/" -> "~1").
std::string EscapeKey(const std::string& key);
// A short excerpt of a value for messages (about `max` characters), without serialising all of it.
std::string Excerpt(const nlohmann::json& j, size_t max = 60);

} // namespace Engine
