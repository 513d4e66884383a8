/*
 * Turns a text file's bytes into UTF-8, choosing the source encoding by the byte-order mark and
 * dropping that mark. UTF-16 and UTF-32 input is read unit by unit and re-encoded through
 * AppendUtf8, which replaces invalid code points instead of failing. Bytes without a known mark
 * are returned as they are, with no check that they are UTF-8.
 */
#include "toolkit/persistence/TextFile.h"

#include <cstdint>

#include "engine/storage/AtomicFile.h"

namespace Toolkit {

namespace {

void AppendUtf8(std::string& out, uint32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD; // not a character: replacement mark
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Goes through unsigned char so that bytes from 0x80 up are not sign-extended before the shifts.
uint32_t Byte(std::string_view s, size_t i) {
    return static_cast<unsigned char>(s[i]);
}

std::string FromUtf16(std::string_view s, bool bigEndian) {
    std::string out;
    auto unit = [&](size_t i) {
        return bigEndian ? (Byte(s, i) << 8) | Byte(s, i + 1) : Byte(s, i) | (Byte(s, i + 1) << 8);
    };
    size_t i = 0;
    while (i + 1 < s.size()) {
        uint32_t c = unit(i);
        i += 2;
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size()) {
            const uint32_t low = unit(i);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of the pair supplies ten bits: D83D DE00 gives 0x10000 + 0xF400 +
                // 0x200 = 0x1F600. Without a matching low half, c stays a surrogate, AppendUtf8
                // writes the replacement mark, and the following unit is decoded on its own.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(out, c);
    }
    if (i < s.size()) AppendUtf8(out, 0xFFFD); // odd trailing byte
    return out;
}

std::string FromUtf32(std::string_view s, bool bigEndian) {
    std::string out;
    size_t i = 0;
    for (; i + 3 < s.size(); i += 4) {
        const uint32_t c =
            bigEndian ? (Byte(s, i) << 24) | (Byte(s, i + 1) << 16) | (Byte(s, i + 2) << 8) | Byte(s, i + 3)
                      : Byte(s, i) | (Byte(s, i + 1) << 8) | (Byte(s, i + 2) << 16) | (Byte(s, i + 3) << 24);
        AppendUtf8(out, c);
    }
    // One to three leftover bytes yield a single replacement mark.
    if (i < s.size()) AppendUtf8(out, 0xFFFD);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

} // namespace

std::string TextFile::Decode(std::string_view bytes) {
    using namespace std::string_view_literals;
    if (StartsWith(bytes, "\xEF\xBB\xBF"sv)) return std::string(bytes.substr(3));
    // The UTF-32 little-endian mark begins like the UTF-16 one, so it is tested first.
    if (StartsWith(bytes, "\xFF\xFE\x00\x00"sv)) return FromUtf32(bytes.substr(4), false);
    // The sv suffix keeps the zero bytes; as a plain C string this mark would end at once and
    // match every input.
    if (StartsWith(bytes, "\x00\x00\xFE\xFF"sv)) return FromUtf32(bytes.substr(4), true);
    if (StartsWith(bytes, "\xFF\xFE"sv)) return FromUtf16(bytes.substr(2), false);
    if (StartsWith(bytes, "\xFE\xFF"sv)) return FromUtf16(bytes.substr(2), true);
    return std::string(bytes);
}

std::string TextFile::ReadAll(const std::string& path) {
    return Decode(Engine::AtomicFile::Read(path));
}

} // namespace Toolkit
