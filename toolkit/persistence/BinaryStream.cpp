/*
 * Frames a record's CBOR bytes for storage and takes the frame apart again. Encode appends the
 * parts in a fixed order, and Decode walks the same order through a Reader, throwing at the first
 * part that does not fit. Both compute the checksum over the same span, from the stream mark to
 * the last field byte, so a change to the layout has to be made on both sides.
 */
#include "toolkit/persistence/BinaryStream.h"

#include <array>
#include <stdexcept>

namespace Toolkit {

namespace {

constexpr std::string_view kStreamMark = "TKDS";
constexpr std::string_view kEndMark = "TKDE";
constexpr uint8_t kVersion = 1;

// Built at compile time: each entry is the remainder of one byte value after eight shift steps.
// For 128, seven shifts leave 1 and the eighth gives 0xEDB88320.
constexpr std::array<uint32_t, 256> kCrcTable = [] {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}();

uint32_t Crc32(std::string_view bytes) {
    uint32_t c = 0xFFFFFFFFu;
    for (const char b : bytes)
        c = kCrcTable[(c ^ static_cast<uint8_t>(b)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Writes the lowest byte first and drops anything above `size` bytes, so Encode checks its lengths
// beforehand. The value 258 in two bytes becomes 0x02, 0x01.
void PutNumber(std::string& out, uint32_t v, int size) {
    for (int i = 0; i < size; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Reads the stream front to back and names the part it was in when the bytes ran out.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    // The offset never passes the end, so the subtraction cannot wrap, whereas offset plus a huge
    // count read from the file might. The returned view points into the caller's bytes.
    std::string_view Take(size_t count, const char* part) {
        if (_bytes.size() - _offset < count)
            throw std::runtime_error("the stream is truncated: it ends inside the " + std::string(part) +
                                     " (byte " + std::to_string(_bytes.size()) + ", " +
                                     std::to_string(_offset + count) + " needed)");
        const std::string_view s = _bytes.substr(_offset, count);
        _offset += count;
        return s;
    }
    uint32_t Number(int size, const char* part) {
        const std::string_view s = Take(static_cast<size_t>(size), part);
        uint32_t v = 0;
        // The cast to uint8_t comes first because char may be signed: 0x80 would otherwise widen
        // to 0xFFFFFF80 and overwrite the higher bytes.
        for (int i = 0; i < size; ++i)
            v |= static_cast<uint32_t>(static_cast<uint8_t>(s[static_cast<size_t>(i)])) << (8 * i);
        return v;
    }
    size_t Offset() const { return _offset; }

private:
    std::string_view _bytes;
    size_t _offset = 0;
};

} // namespace

std::string BinaryStream::Encode(std::string_view typeName, const std::vector<uint8_t>& fields) {
    if (typeName.size() > 0xFFFF)
        throw std::length_error("the record type's name is too long for the stream");
    if (fields.size() > 0xFFFFFFFFu) throw std::length_error("the record is too large for the stream");
    std::string out;
    // The exact final size: 19 bytes of framing plus the name and the fields, so 8 and 10 bytes of
    // those give 37.
    out.reserve(4 + 1 + 2 + typeName.size() + 4 + fields.size() + 8);
    out += kStreamMark;
    out += static_cast<char>(kVersion);
    PutNumber(out, static_cast<uint32_t>(typeName.size()), 2);
    out += typeName;
    PutNumber(out, static_cast<uint32_t>(fields.size()), 4);
    out.append(reinterpret_cast<const char*>(fields.data()), fields.size());
    // Taken before the end mark is appended, which keeps the mark and the checksum itself out of
    // the sum.
    const uint32_t crc = Crc32(out);
    out += kEndMark;
    PutNumber(out, crc, 4);
    return out;
}

std::vector<uint8_t> BinaryStream::Decode(std::string_view bytes, std::string_view expectedTypeName) {
    Reader r(bytes);
    // Tested before the first Take, which would report an empty file as truncated.
    if (bytes.empty()) throw std::runtime_error("the file is empty");
    if (r.Take(kStreamMark.size(), "stream mark") != kStreamMark)
        throw std::runtime_error("not a data stream (the file does not start with \"TKDS\")");
    const uint32_t version = r.Number(1, "version");
    if (version != kVersion)
        throw std::runtime_error("stream version " + std::to_string(version) +
                                 " is not supported (expected " + std::to_string(kVersion) + ")");
    const uint32_t nameLength = r.Number(2, "type name");
    const std::string_view name = r.Take(nameLength, "type name");
    if (name != expectedTypeName)
        throw std::runtime_error("the stream holds a record of type \"" + std::string(name) +
                                 "\", expected \"" + std::string(expectedTypeName) + "\"");
    const uint32_t fieldsLength = r.Number(4, "field block length");
    const std::string_view fields = r.Take(fieldsLength, "field block");
    // The offset now stands just after the fields, which is the span that Encode summed.
    const size_t checkedLength = r.Offset();
    if (r.Take(kEndMark.size(), "end-of-stream mark") != kEndMark)
        throw std::runtime_error("the end-of-stream mark is missing after the field block");
    const uint32_t stored = r.Number(4, "checksum");
    if (stored != Crc32(bytes.substr(0, checkedLength)))
        throw std::runtime_error("the checksum does not match: the stream is corrupt");
    return std::vector<uint8_t>(fields.begin(), fields.end());
}

} // namespace Toolkit
