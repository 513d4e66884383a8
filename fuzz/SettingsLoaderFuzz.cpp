// libFuzzer target: any bytes as a settings asset file, read the way the game reads its settings folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/data/LoadError.h"
#include "engine/data/SettingsAsset.h"
#include "game/GameTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, on the first input. The process id in the directory name keeps fuzz
    // workers running side by side from overwriting each other's file.
    static const std::filesystem::path root = [] {
        Project::RegisterGameTypes();
        const auto dir = std::filesystem::temp_directory_path() / ("cinema-settings-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "settings");
        return dir;
    }();
    // The stream is a temporary, destroyed at the end of this statement, so the bytes are flushed
    // and the file closed before the settings are read below.
    std::ofstream(root / "settings" / "Fuzz.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Resources::SetRoot(root);
    try {
        Engine::Resources::All();
    } catch (const Engine::LoadError&) {
    }
    Engine::Resources::Reset();
    return 0;
}
