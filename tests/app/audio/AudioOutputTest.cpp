// The SDL2_mixer output: silent without a device, and audible through SDL's file-writing driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "app/audio/AudioOutput.h"
#include "engine/audio/Sound.h"
#include "engine/core/Log.h"

namespace {

const std::string Bank = CINEMA_ASSETS_DIR "/audio/sounds.json";

// The loudest 16-bit sample written to `path` so far.
int Loudest(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    int loudest = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const auto s =
            static_cast<int16_t>(static_cast<uint8_t>(bytes[i]) | (static_cast<uint8_t>(bytes[i + 1]) << 8));
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    }
    return loudest;
}

TEST(AudioOutput, WithoutAnAudioDeviceItRunsSilentWithoutAnError) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    Engine::Log::Capture log;
    App::AudioOutput out;
    EXPECT_FALSE(out.Open(Bank));
    EXPECT_FALSE(out.IsOpen());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Info);
    EXPECT_NE(log.Lines()[0].text.find("the game runs silent"), std::string::npos) << log.Lines()[0].text;
    Engine::Sound::Raise("LevelWon"); // heard by nobody, and no harm
    out.Update();
    unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioOutput, ARaisedEventIsMixedIntoTheOutput) {
    const auto file = std::filesystem::temp_directory_path() / "cinema-audio-out.raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        App::AudioOutput out;
        if (!out.Open(Bank)) GTEST_SKIP() << "SDL's disk audio driver is not available";
        Engine::Sound::SetMusic(""); // only the effect
        out.Update();
        Engine::Sound::Raise("LevelWon");
        // The driver writes the mix at the pace of playback; wait for the effect to show up.
        for (int i = 0; i < 100 && Loudest(file) < 1000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_GE(Loudest(file), 1000);
    std::filesystem::remove(file);
}

TEST(AudioOutput, EveryClipOfTheBankDecodesAndTheMusicIsMixedIntoTheOutput) {
    const auto file = std::filesystem::temp_directory_path() / "cinema-audio-music.raw";
    std::filesystem::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    {
        Engine::Log::Capture log;
        App::AudioOutput out;
        const bool opened = out.Open(Bank);
        // A bank that does not load, or a clip the mixer cannot decode (the Ogg Vorbis music among them),
        // is logged as an error.
        for (const auto& line : log.Lines())
            ASSERT_NE(line.level, Engine::LogLevel::Error) << line.text;
        if (!opened) GTEST_SKIP() << "SDL's disk audio driver is not available";
        Engine::Sound::SetMusic("MusicLoop");
        out.Update();
        for (int i = 0; i < 100 && Loudest(file) < 1000; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        Engine::Sound::SetMusic("");
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    EXPECT_GE(Loudest(file), 1000);
    std::filesystem::remove(file);
}

} // namespace
