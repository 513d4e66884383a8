#pragma once
// Keeps the record as one compact JSON object in UTF-8 without a byte-order mark: "Assets/data.json"
// inside the editor, "<persistent data directory>/data.json" otherwise. A write replaces the whole file
// crash-safe (temporary file, then rename), so a failed write leaves the previous file as it was.
// Text that is not UTF-8 and numbers that JSON cannot hold (NaN, infinity) are refused as serialization
// failures rather than written in a form that could not be read back, and so is a record that Load would
// refuse (nested deeper than the data files' limit), with the message Load would give.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/data/DataFile.h"
#include "engine/storage/AtomicFile.h"
#include "toolkit/persistence/DataError.h"
#include "toolkit/persistence/FileSaver.h"
#include "toolkit/persistence/FiniteNumbers.h"
#include "toolkit/persistence/IData.h"
#include "toolkit/persistence/TextFile.h"

namespace Toolkit {

template <DataRecord T> class JsonSaver : public FileSaver<T> {
public:
    JsonSaver() : FileSaver<T>("data.json") {}

    using ISaver<T>::Save;
    void Save(const T& data) override {
        const std::string path = this->GetPath();
        std::string text;
        try {
            const nlohmann::json j = data;
            RequireFiniteNumbers(j);
            text = j.dump();
            Engine::ParseData(path, text); // what Load would refuse is not written
        } catch (const std::exception& e) {
            const std::string reason = this->Reason(path, e);
            Engine::Log::Error("Serialization failed due to: " + reason);
            throw DataError(reason);
        }
        try {
            Engine::AtomicFile::Write(path, text);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("File save failed due to: ") + e.what());
            throw DataError(e.what());
        }
    }

    T Load() override {
        const std::string path = this->GetPath();
        T record;
        if (this->MakeFirstRecord(path, record)) return record;
        std::string text;
        try {
            text = TextFile::ReadAll(path);
        } catch (const std::exception& e) {
            Engine::Log::Error("Couldn't read data from " + path + " due to: " + e.what());
            throw DataError(e.what());
        }
        try {
            return Engine::ParseData(path, text).template get<T>();
        } catch (const std::exception& e) {
            const std::string reason = this->Reason(path, e);
            Engine::Log::Error("Deserialization failed due to: " + reason);
            throw DataError(reason);
        }
    }
};

} // namespace Toolkit
