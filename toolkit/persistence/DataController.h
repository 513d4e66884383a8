#pragma once
// The one controller per record type T: picks a saver by SaveType and forwards save, load and delete to
// it, optionally on a worker thread.
//
// The first operation initializes an uninitialized controller with Json (logged). After that Initialize
// changes nothing (logged); only ForceInitialize replaces the saver, and each saver keeps its own file.
// ForceInitialize does not count as initializing: on a never-initialized controller the next operation
// still switches to Json.
// The concurrent variants run the saver on a new thread and wait for it; a failure there is raised to the
// caller as if the work had run on the caller's thread.
// Not synchronized: use a controller from one thread at a time.
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "engine/core/Log.h"
#include "toolkit/persistence/BinarySaver.h"
#include "toolkit/persistence/ISaver.h"
#include "toolkit/persistence/JsonSaver.h"
#include "toolkit/persistence/SaveType.h"

namespace Toolkit {

template <DataRecord T> class DataController {
public:
    static DataController& Instance() {
        static DataController instance;
        return instance;
    }

    DataController(const DataController&) = delete;
    DataController& operator=(const DataController&) = delete;

    void Initialize(SaveType saveType) {
        if (_isInitialized) {
            Engine::Log::Info("DataController is already initialized.");
            return;
        }
        _isInitialized = true;
        InitSaver(saveType);
    }

    void ForceInitialize(SaveType saveType) { InitSaver(saveType); }

    void Save(const T& data) {
        InitializationCheck();
        RequireSaver().Save(data);
    }
    void Save(const T* data) {
        InitializationCheck();
        RequireSaver().Save(data);
    }
    T Load() {
        InitializationCheck();
        return RequireSaver().Load();
    }
    void Delete() {
        InitializationCheck();
        RequireSaver().Delete();
    }

    void SaveConcurrent(const T& data) {
        InitializationCheck();
        ISaver<T>& saver = RequireSaver();
        RunOnWorker([&] { saver.Save(data); });
    }
    void SaveConcurrent(const T* data) {
        InitializationCheck();
        ISaver<T>& saver = RequireSaver();
        RunOnWorker([&] { saver.Save(data); });
    }
    T LoadConcurrent() {
        InitializationCheck();
        ISaver<T>& saver = RequireSaver();
        T result;
        RunOnWorker([&] { result = saver.Load(); });
        return result;
    }

    // The current saver, or none before initialization.
    const ISaver<T>* Saver() const { return _dataSaver.get(); }

private:
    DataController() = default;

    void InitSaver(SaveType saveType) {
        switch (saveType) {
        case SaveType::Json:
            _dataSaver = std::make_unique<JsonSaver<T>>();
            break;
        case SaveType::Binary:
            _dataSaver = std::make_unique<BinarySaver<T>>();
            break;
        default:
            break; // unknown values change nothing
        }
    }

    void InitializationCheck() {
        if (_isInitialized) return;
        Engine::Log::Info("DataController is not initialized, initializing with Json save type");
        Initialize(SaveType::Json);
    }

    // Only an unknown SaveType given to a controller that had no saver yet leaves it without one.
    ISaver<T>& RequireSaver() {
        if (!_dataSaver) {
            const char* text = "DataController has no saver: it was initialized with an unknown save type";
            Engine::Log::Error(text);
            throw std::logic_error(text);
        }
        return *_dataSaver;
    }

    template <class Work> static void RunOnWorker(Work work) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
        work(); // a browser build without threads does the work here, with the same result
#else
        std::exception_ptr failure;
        std::thread worker([&] {
            try {
                work();
            } catch (...) {
                failure = std::current_exception();
            }
        });
        worker.join();
        if (failure) std::rethrow_exception(failure);
#endif
    }

    std::unique_ptr<ISaver<T>> _dataSaver;
    bool _isInitialized = false;
};

} // namespace Toolkit
