#pragma once
// What both savers share: the two paths, fixed at construction, the first-run load and the delete.
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/storage/Application.h"
#include "toolkit/persistence/ISaver.h"

namespace Toolkit {

template <class T> class FileSaver : public ISaver<T> {
public:
    const std::string& EditorSavePath() const override { return _editorSavePath; }
    const std::string& BuildSavePath() const override { return _buildSavePath; }

    void Delete() override {
        std::error_code ec;
        const std::string path = this->GetPath();
        if (!std::filesystem::exists(path, ec)) return;
        if (!std::filesystem::remove(path, ec) && ec)
            throw DataError(path + ": couldn't delete: " + ec.message());
    }

protected:
    // `fileName` lives in "Assets/" inside the editor and in the persistent data directory otherwise;
    // that directory is read once, here.
    explicit FileSaver(const std::string& fileName)
        : _editorSavePath("Assets/" + fileName),
          _buildSavePath(Engine::Application::PersistentDataPath() + "/" + fileName) {}

    // The first-run path of Load: none when the file exists, else a fresh record with its defaults,
    // already saved.
    bool MakeFirstRecord(const std::string& path, T& record) {
        std::error_code ec;
        if (std::filesystem::exists(path, ec)) return false;
        record.Init();
        this->Save(record);
        return true;
    }

    // The reason a failure is reported with: the file's path, then what went wrong, where the error
    // does not already begin with the path.
    static std::string Reason(const std::string& path, const std::exception& e) {
        const std::string what = e.what();
        return what.rfind(path + ": ", 0) == 0 ? what : path + ": " + what;
    }

private:
    std::string _editorSavePath;
    std::string _buildSavePath;
};

} // namespace Toolkit
