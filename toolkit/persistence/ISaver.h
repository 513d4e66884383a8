#pragma once
// Keeps one record of type T in one file.
#include <string>

#include "engine/storage/Application.h"
#include "toolkit/persistence/DataError.h"

namespace Toolkit {

template <class T> class ISaver {
public:
    virtual ~ISaver() = default;

    // Used while the program runs inside the editor (relative to the working directory, the project folder).
    virtual const std::string& EditorSavePath() const = 0;
    // Used in an installed application: a file in the persistent data directory.
    virtual const std::string& BuildSavePath() const = 0;
    std::string GetPath() const {
        return Engine::Application::IsEditor() ? EditorSavePath() : BuildSavePath();
    }

    // Failures are logged and raised as DataError naming the file.
    virtual void Save(const T& data) = 0;
    void Save(const T* data) {
        if (data == nullptr) throw NullDataError();
        Save(*data);
    }
    // A missing file gives a record on which Init ran, written at once; a file that cannot be read or
    // understood is raised as DataError (nothing is replaced).
    virtual T Load() = 0;
    // Removes the file if there is one.
    virtual void Delete() = 0;
};

} // namespace Toolkit
