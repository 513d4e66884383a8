#pragma once
// Records and a fixture for the persistence tests: a temporary persistent data directory, outside the
// editor, and helpers to look at the files.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/storage/Application.h"
#include "engine/storage/Storage.h"
#include "toolkit/TempDir.h"
#include "toolkit/persistence/IData.h"

// A distinct record type per test, because each type has its own controller singleton.
template <int Tag> struct Record : Toolkit::IData {
    int32_t level = 0;
    std::string name = "unnamed";
    std::vector<float> scores;
    static inline int initCalls = 0;

    void Init() override {
        ++initCalls;
        level = 1;
        name = "first";
        scores = {0.5f};
    }
    bool operator==(const Record& o) const {
        return level == o.level && name == o.name && scores == o.scores;
    }

    TOOLKIT_DATA(Record, level, name, scores)
};

// The data directory is moved in the constructor, so savers that are members of a derived fixture (and
// read the directory when they are made) already see the temporary one.
class PersistenceTest : public ::testing::Test {
protected:
    PersistenceTest() {
        Engine::Storage::SetDataDirectory(dir / "data");
        Engine::Application::SetEditor(false);
    }
    ~PersistenceTest() override {
        // Never fall back to the user's real data folder between tests.
        Engine::Storage::SetDataDirectory(_parking / "data");
        Engine::Application::SetEditor(false);
    }

    std::string DataFile(const std::string& name) const { return dir / ("data/" + name); }
    static bool Exists(const std::string& path) { return std::filesystem::exists(path); }
    // Temporary files of crash-safe writes left beside `path`.
    static std::vector<std::string> TemporaryFilesBeside(const std::string& path) {
        std::vector<std::string> left;
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
            if (e.path().extension() == ".tmp") left.push_back(e.path().filename().string());
        return left;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void Write(const std::string& path, const std::string& bytes) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    static inline TempDir _parking; // outlives every test of the binary
    TempDir dir;
};

// Runs a test body with the working directory moved to a folder (the editor paths are relative to it).
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& to) : _old(std::filesystem::current_path()) {
        std::filesystem::current_path(to);
    }
    ~WorkingDirectory() { std::filesystem::current_path(_old); }

private:
    std::filesystem::path _old;
};
