// libFuzzer target: any bytes as a recording given to --replay, read the way the replay reads it.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "app/replay/Recording.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (std::filesystem::temp_directory_path() /
                                     ("cinema-recording-fuzz-" + std::to_string(::getpid()) + ".jsonl"))
                                        .string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    App::Recording recording;
    std::string error;
    if (!App::ReadRecording(path, recording, error) && error.empty()) __builtin_trap(); // a refusal says why
    return 0;
}
