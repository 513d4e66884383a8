#pragma once
// Writes RGBA pixels (top row first) as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

namespace App {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

} // namespace App
