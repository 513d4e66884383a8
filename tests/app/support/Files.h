#pragma once
// Whole-file reads and writes for tests that check or change files.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace AppTest {

inline std::string Slurp(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void Spit(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

} // namespace AppTest
