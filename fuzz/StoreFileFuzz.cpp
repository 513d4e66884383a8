// libFuzzer target: any bytes as the store's file (storage.json), read the way a start of the game reads it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("cinema-store-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "storage.json", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    Engine::Log::Capture quiet;
    Engine::Storage::SetDataDirectory(dir.string());
    const auto values = Engine::Storage::All();
    // What was read is saved back and read again alike.
    if (!values.empty()) {
        auto expected = values;
        const int32_t probe = values.contains("fuzz-probe") ? values.at("fuzz-probe") ^ 1 : 1;
        expected["fuzz-probe"] = probe;
        Engine::Storage::SetInt("fuzz-probe", probe);
        Engine::Storage::SetDataDirectory(dir.string());
        if (Engine::Storage::All() != expected) __builtin_trap();
    }
    return 0;
}
