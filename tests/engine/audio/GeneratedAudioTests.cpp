// The shipped sounds (made by tools/soundgen): effects end at silence and keep under -1 dBFS; every music
// loop (Ogg Vorbis, decoded here as the game's mixer decodes it) runs a minute or more at 22 050 Hz or more
// and wraps around without a step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundMixer.h"

// The music is decoded with stb_vorbis (the system's stb headers), compiled into this test alone.
#include <stb/stb_vorbis.h>

namespace {

namespace fs = std::filesystem;
const fs::path Audio = fs::path(CINEMA_ASSETS_DIR) / "audio";

struct Pcm {
    int rate = 0;
    std::vector<int16_t> samples;
};

// A mono Ogg Vorbis file, decoded to 16-bit samples.
Pcm ReadOgg(const fs::path& file) {
    Pcm p;
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_filename(file.c_str(), &channels, &rate, &decoded);
    if (frames > 0 && channels == 1) {
        p.rate = rate;
        p.samples.assign(decoded, decoded + frames);
    }
    std::free(decoded);
    return p;
}

// A 16-bit mono PCM WAV file, as the generator writes them, or an Ogg Vorbis one.
Pcm Read(const fs::path& file) {
    if (file.extension() == ".ogg") return ReadOgg(file);
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    Pcm p;
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | b[at + 3] << 24);
    };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(b[at] | b[at + 1] << 8); };
    if (b.size() < 44 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return p;
    for (size_t at = 12; at + 8 <= b.size();) {
        const uint32_t size = u32(at + 4);
        if (std::memcmp(&b[at], "fmt ", 4) == 0) {
            if (u16(at + 8) != 1 || u16(at + 10) != 1 || u16(at + 22) != 16) return p; // PCM, mono, 16-bit
            p.rate = static_cast<int>(u32(at + 12));
        } else if (std::memcmp(&b[at], "data", 4) == 0) {
            for (size_t i = at + 8; i + 1 < at + 8 + size && i + 1 < b.size(); i += 2)
                p.samples.push_back(static_cast<int16_t>(u16(i)));
        }
        at += 8 + size + (size & 1);
    }
    return p;
}

int Peak(const Pcm& p) {
    int peak = 0;
    for (int16_t s : p.samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// Full scale less 1 dB.
const int MinusOneDb = static_cast<int>(32767 * std::pow(10.0, -1.0 / 20.0));

nlohmann::json Bank() {
    std::ifstream in(Audio / "sounds.json");
    return nlohmann::json::parse(in);
}

TEST(GeneratedAudio, EveryEffectEndsAtSilenceAndPeaksAtOrUnderMinusOneDb) {
    const nlohmann::json bank = Bank();
    int effects = 0;
    for (const auto& [name, event] : bank.at("events").items())
        for (const auto& file : event.at("files")) {
            SCOPED_TRACE(file.get<std::string>());
            const Pcm p = Read(Audio / file.get<std::string>());
            ASSERT_GT(p.rate, 0);
            ASSERT_FALSE(p.samples.empty());
            EXPECT_EQ(p.samples.back(), 0) << "a step at the last sample";
            // The last few samples fade in: no jump bigger than a small share of full scale.
            const size_t n = p.samples.size();
            for (size_t i = n - std::min<size_t>(n, 8); i + 1 < n; ++i)
                EXPECT_LE(std::abs(p.samples[i + 1] - p.samples[i]), 1200) << "at sample " << i;
            EXPECT_LE(Peak(p), MinusOneDb);
            ++effects;
        }
    EXPECT_GT(effects, 0);
}

TEST(GeneratedAudio, EveryMusicLoopRunsAMinuteAtSpeechRateOrBetterAndWrapsWithoutAStep) {
    const nlohmann::json bank = Bank();
    ASSERT_FALSE(bank.at("music").empty());
    for (const auto& [name, music] : bank.at("music").items()) {
        SCOPED_TRACE(name);
        const Pcm p = Read(Audio / music.at("file").get<std::string>());
        ASSERT_GE(p.rate, 22050);
        EXPECT_GE(static_cast<double>(p.samples.size()) / p.rate, 60.0);
        // The length the mixer reads from the headers is the decoded one.
        float length = 0.f;
        std::string error;
        ASSERT_TRUE(Engine::ClipLength((Audio / music.at("file").get<std::string>()).string(), length, error))
            << error;
        EXPECT_NEAR(length, static_cast<double>(p.samples.size()) / p.rate, 1e-3);
        EXPECT_LE(Peak(p), MinusOneDb);
        // The seam (last sample to first) is no bigger a step than nearly every step inside the loop.
        std::vector<int> steps;
        for (size_t i = 0; i + 1 < p.samples.size(); ++i)
            steps.push_back(std::abs(p.samples[i + 1] - p.samples[i]));
        std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100),
                         steps.end());
        const int typical = steps[steps.size() * 99 / 100];
        EXPECT_LE(std::abs(p.samples.back() - p.samples.front()), typical);
        // And the loop is not silent.
        EXPECT_GT(Peak(p), 1000);
    }
}

} // namespace
