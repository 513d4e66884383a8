#pragma once
// Keeps the record as a binary stream (see BinaryStream): "Assets/data.bin" inside the editor,
// "<persistent data directory>/data.bin" otherwise.
// A save writes the stream from the first byte of the file without truncating it: a shorter stream over a
// longer earlier one leaves the earlier file's trailing bytes after the end-of-stream mark, where the
// reader ignores them. The new content is assembled in memory and put in place crash-safe (temporary
// file, then rename), so a failed write leaves the previous file as it was.
// The fields are read under the data files' limits (nesting depth), and a record nested deeper than they
// allow is refused on save as well. Failures to open or write the file are raised without a log line;
// failures to encode or decode the record are logged and raised.
#include <filesystem>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/storage/AtomicFile.h"
#include "toolkit/persistence/BinaryStream.h"
#include "toolkit/persistence/DataError.h"
#include "toolkit/persistence/FileSaver.h"
#include "toolkit/persistence/IData.h"

namespace Toolkit {

template <DataRecord T> class BinarySaver : public FileSaver<T> {
public:
    BinarySaver() : FileSaver<T>("data.bin") {}

    using ISaver<T>::Save;
    void Save(const T& data) override {
        const std::string path = this->GetPath();
        std::string stream;
        try {
            const std::vector<uint8_t> fields = nlohmann::json::to_cbor(nlohmann::json(data));
            Engine::ParseBinaryData(path, fields); // what Load would refuse is not written
            stream = BinaryStream::Encode(T::DataTypeName, fields);
        } catch (const std::exception& e) {
            const std::string reason = this->Reason(path, e);
            Engine::Log::Error("Serialization failed due to: " + reason);
            throw DataError(reason);
        }
        try {
            std::string bytes;
            std::error_code ec;
            if (std::filesystem::exists(path, ec)) bytes = Engine::AtomicFile::Read(path);
            if (bytes.size() < stream.size()) bytes.resize(stream.size());
            bytes.replace(0, stream.size(), stream);
            Engine::AtomicFile::Write(path, bytes);
        } catch (const std::exception& e) {
            throw DataError(e.what());
        }
    }

    T Load() override {
        const std::string path = this->GetPath();
        T record;
        if (this->MakeFirstRecord(path, record)) return record;
        std::string bytes;
        try {
            bytes = Engine::AtomicFile::Read(path);
        } catch (const std::exception& e) {
            throw DataError(e.what());
        }
        try {
            return Engine::ParseBinaryData(path, BinaryStream::Decode(bytes, T::DataTypeName)).template get<T>();
        } catch (const std::exception& e) {
            const std::string reason = this->Reason(path, e);
            Engine::Log::Error("Deserialization failed due to: " + reason);
            throw DataError(reason);
        }
    }
};

} // namespace Toolkit
