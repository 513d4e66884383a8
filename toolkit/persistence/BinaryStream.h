#pragma once
// The frame of the binary data file. All numbers are little-endian.
//
//   "TKDS"            4 bytes, stream mark
//   version           1 byte (1)
//   type name         2-byte length, then the record type's name
//   fields            4-byte length, then the record's fields as CBOR (RFC 8949)
//   "TKDE"            4 bytes, end-of-stream mark
//   checksum          4 bytes, CRC-32 of every byte before the end-of-stream mark
//
// A reader stops after the checksum; whatever follows in the file is ignored.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Toolkit {

class BinaryStream {
public:
    static std::string Encode(std::string_view typeName, const std::vector<uint8_t>& fields);
    // The CBOR bytes of the stream at the start of `bytes`. Throws std::runtime_error saying what is
    // wrong: not a stream, another version or record type, truncated, or a checksum that does not match.
    static std::vector<uint8_t> Decode(std::string_view bytes, std::string_view expectedTypeName);
};

} // namespace Toolkit
