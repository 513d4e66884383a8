#pragma once
// Text read from files: a byte-order mark selects the encoding (UTF-8, UTF-16 or UTF-32, either byte
// order), UTF-8 otherwise. The result is UTF-8 without the mark.
#include <string>
#include <string_view>

namespace Toolkit {

class TextFile {
public:
    static std::string Decode(std::string_view bytes);
    // The decoded text of the file at `path`; throws std::runtime_error naming the file and the reason.
    static std::string ReadAll(const std::string& path);
};

} // namespace Toolkit
