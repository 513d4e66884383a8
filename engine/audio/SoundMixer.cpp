/*
 * Load fills the event and music tables from a JSON bank and measures each clip from its WAV
 * chunks or Ogg pages, without decoding audio. Admit then works on those tables: it drops voices
 * that have ended, applies the cool-down and the voice limits, and records what it lets through.
 * The voice list and the last-play times hold moments on the caller's clock, so calls to one mixer
 * must share the same clock.
 */
#include "engine/audio/SoundMixer.h"

#include <nlohmann/json.hpp>

#include "engine/data/DataFile.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace Engine {

namespace {

// Assembled byte by byte, so the host's byte order doesn't matter. The top byte is widened first
// because shifting it as an int could reach the sign bit. Bytes 1, 2, 0, 0 give 513.
uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

} // namespace

namespace {

uint64_t Le64(const unsigned char* p) {
    return Le32(p) | (static_cast<uint64_t>(Le32(p + 4)) << 32);
}

// An Ogg Vorbis stream: the sample rate from the identification header on the first page, the length in
// samples from the granule position of the last page.
bool OggLength(std::ifstream& in, const std::string& path, float& seconds, std::string& error) {
    std::vector<unsigned char> b{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A page header is 27 bytes plus its segment table; the identification packet starts after it.
    if (b.size() < 28 || b.size() < 27 + static_cast<size_t>(b[26]) + 16) {
        error = path + ": the Ogg file is cut short";
        return false;
    }
    // The 16 packet bytes checked for above are type (1), "vorbis" (6), version (4), channels (1)
    // and sample rate (4), which puts the rate at offset 12.
    const unsigned char* id = b.data() + 27 + b[26];
    if (id[0] != 1 || std::memcmp(id + 1, "vorbis", 6) != 0) {
        error = path + ": the Ogg file holds no Vorbis stream";
        return false;
    }
    const uint32_t rate = Le32(id + 12);
    // The last page is the one whose header, segment table and body end at the end of the file.
    auto endsTheFile = [&b](size_t at) {
        if (std::memcmp(&b[at], "OggS", 4) != 0 || b[at + 4] != 0 || at + 27 + b[at + 26] > b.size())
            return false;
        size_t end = at + 27 + b[at + 26];
        // The segment table's bytes add up to the body's length: entries 255 and 10 put the end at
        // `at` + 27 + 2 + 265.
        for (size_t i = 0; i < b[at + 26]; ++i)
            end += b[at + 27 + i];
        return end == b.size();
    };
    uint64_t samples = 0;
    bool found = false;
    // Searches backwards from the last offset where a bare header fits; the size check at the top
    // keeps the subtraction from wrapping.
    for (size_t at = b.size() - 27; !found && at > 0; --at)
        if (endsTheFile(at)) {
            samples = Le64(&b[at + 6]);
            found = true;
        }
    // A granule position with all bits set is Ogg's mark for a page on which no packet ends, so it
    // is no length.
    if (rate == 0 || !found || samples == 0 || samples == ~uint64_t{0}) {
        error = path + ": the Ogg Vorbis file has no sample rate or length";
        return false;
    }
    seconds = static_cast<float>(static_cast<double>(samples) / rate);
    return true;
}

} // namespace

bool ClipLength(const std::string& path, float& seconds, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": the file can't be read";
        return false;
    }
    unsigned char header[12] = {};
    in.read(reinterpret_cast<char*>(header), 12);
    if (in.gcount() >= 4 && std::memcmp(header, "OggS", 4) == 0) {
        // Reading a file of 4 to 11 bytes sets the fail bit, and seekg would then do nothing.
        in.clear();
        in.seekg(0);
        return OggLength(in, path, seconds, error);
    }
    if (in.gcount() < 12 || std::memcmp(header, "RIFF", 4) != 0 || std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = path + ": neither a WAV nor an Ogg Vorbis file";
        return false;
    }
    uint32_t byteRate = 0;
    // Walks the chunks in file order. The format chunk must come before the data chunk, whose
    // length in seconds needs the byte rate.
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8)) break;
        const uint32_t size = Le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) break;
            if (Le16(fmt) != 1) {
                error = path + ": only PCM WAV files are supported";
                return false;
            }
            byteRate = Le32(fmt + 8);
            // Skips what the format chunk holds beyond 16 bytes, plus the pad byte after an odd
            // size: size 18 skips 2.
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (byteRate == 0) break;
            // 88200 bytes at 176400 bytes a second give 0.5 s.
            seconds = static_cast<float>(size) / static_cast<float>(byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    error = path + ": the WAV file has no format or data chunk";
    return false;
}

// Starts from an empty mixer, so the voices and cool-downs of an earlier bank go too. The helpers
// below throw, and the last catch turns a fault into `error` and empties the half-filled mixer.
bool SoundMixer::Load(const std::string& path, std::string& error) {
    *this = SoundMixer{};
    nlohmann::json bank;
    try {
        bank = ParseData(path, ReadDataFile(path, path));
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    const std::filesystem::path dir = std::filesystem::path(path).parent_path();
    auto clip = [&](const nlohmann::json& file, const std::string& where, SoundClip& out) {
        if (!file.is_string()) throw std::runtime_error(where + ": expected a file name");
        out.path = (dir / file.get<std::string>()).string();
        std::string clipError;
        if (!ClipLength(out.path, out.length, clipError)) throw std::runtime_error(where + ": " + clipError);
    };
    auto number = [](const nlohmann::json& o, const char* key, float fallback, const std::string& where) {
        if (!o.contains(key)) return fallback;
        if (!o[key].is_number()) throw std::runtime_error(where + "/" + key + ": expected a number");
        return o[key].get<float>();
    };
    try {
        if (!bank.is_object()) throw std::runtime_error("expected an object");
        // The fraction is cut off and the result is at least 1: 2.9 gives 2, and 0 gives 1.
        _voiceLimit = std::max(1, static_cast<int>(number(bank, "voiceLimit", 8.f, "")));
        const nlohmann::json events = bank.value("events", nlohmann::json::object());
        const nlohmann::json music = bank.value("music", nlohmann::json::object());
        if (!events.is_object() || !music.is_object())
            throw std::runtime_error("/events and /music: expected objects");
        for (const auto& [name, e] : events.items()) {
            const std::string where = "/events/" + name;
            SoundEventSettings s;
            if (!e.contains("files") || !e["files"].is_array() || e["files"].empty())
                throw std::runtime_error(where + "/files: expected a list of file names");
            for (size_t i = 0; i < e["files"].size(); ++i)
                clip(e["files"][i], where + "/files/" + std::to_string(i), s.steps.emplace_back());
            s.volume = number(e, "volume", 1.f, where);
            s.cooldown = number(e, "cooldown", 0.f, where);
            s.voices = std::max(1, static_cast<int>(number(e, "voices", 1.f, where)));
            _events[name] = std::move(s);
        }
        for (const auto& [name, m] : music.items()) {
            const std::string where = "/music/" + name;
            MusicSettings s;
            // A missing "file" becomes null, which `clip` refuses like any other value that isn't
            // a string.
            clip(m.value("file", nlohmann::json()), where + "/file", s.clip);
            s.volume = number(m, "volume", 1.f, where);
            s.duckedVolume = number(m, "duckedVolume", 0.f, where);
            _music[name] = std::move(s);
        }
    } catch (const std::exception& e) {
        error = path + ": " + e.what();
        *this = SoundMixer{};
        return false;
    }
    return true;
}

// A voice ending exactly at `now` is already free; ActiveVoices draws the line at the same place.
void SoundMixer::Expire(double now) {
    std::erase_if(_voices, [now](const Voice& v) { return v.end <= now; });
}

int SoundMixer::ActiveVoices(double now) const {
    return static_cast<int>(
        std::count_if(_voices.begin(), _voices.end(), [now](const Voice& v) { return v.end > now; }));
}

const SoundClip* SoundMixer::Admit(const SoundEvent& event, double now) {
    if (!Sound::EffectsOn()) return nullptr;
    auto it = _events.find(event.name);
    if (it == _events.end()) return nullptr;
    const SoundEventSettings& s = it->second;
    // Ended voices must go before the counts below, or they would still take up places. A refusal
    // records nothing, so it doesn't restart the cool-down.
    Expire(now);
    auto last = _lastPlayed.find(event.name);
    // With a cool-down of 0.05, a play at 10.00 refuses one at 10.03 and allows one at 10.06.
    if (last != _lastPlayed.end() && now - last->second < s.cooldown) return nullptr;
    if (static_cast<int>(_voices.size()) >= _voiceLimit) return nullptr;
    const auto own =
        std::count_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.event == event.name; });
    if (own >= s.voices) return nullptr;
    // Load gives each event at least one step, so the clamp's range is valid. With three steps,
    // step 5 plays the last and -1 the first.
    const SoundClip& clip =
        s.steps[static_cast<size_t>(std::clamp(event.step, 0, static_cast<int>(s.steps.size()) - 1))];
    _lastPlayed[event.name] = now;
    _voices.push_back({event.name, now + clip.length});
    // Points into _events, so the caller must not keep it across a Load.
    return &clip;
}

float SoundMixer::Volume(const std::string& event) const {
    const SoundEventSettings* s = Event(event);
    return s ? s->volume : 0.f;
}

const SoundEventSettings* SoundMixer::Event(const std::string& name) const {
    auto it = _events.find(name);
    return it == _events.end() ? nullptr : &it->second;
}

const MusicSettings* SoundMixer::Music(const std::string& name) const {
    auto it = _music.find(name);
    return it == _music.end() ? nullptr : &it->second;
}

} // namespace Engine
