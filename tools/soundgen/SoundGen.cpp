// Synthesises the game's sound effects into PCM WAV files, and its score (a piece per tier of levels)
// into Ogg Vorbis files, small enough to ship in the browser build:
//   soundgen OUTPUT_DIR
// Every sound is built from a few oscillators, noise, pitch sweeps and envelopes, so the files in
// assets/audio/ can be rebuilt from this source (the `sounds` build target does it).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <vorbis/vorbisenc.h>

namespace {

constexpr double Pi = 3.14159265358979323846;

struct Buffer {
    int rate = 22050;
    std::vector<float> samples;

    Buffer(int sampleRate, double seconds)
        : rate(sampleRate), samples(static_cast<size_t>(seconds * sampleRate), 0.f) {}
    double Seconds() const { return static_cast<double>(samples.size()) / rate; }
};

// A voice: frequency over time (Hz), amplitude envelope over time, a waveform of the phase.
struct Tone {
    std::function<double(double t)> frequency;
    std::function<double(double t)> envelope;
    std::function<double(double phase)> wave = [](double p) { return std::sin(2 * Pi * p); };
};

// Adds `tone` from `start` for `length` seconds; with wrap the tail continues at the buffer's start, so a
// loop has no seam.
void Add(Buffer& b, double start, double length, const Tone& tone, double gain, bool wrap = false) {
    double phase = 0.0;
    const size_t n = b.samples.size();
    const auto first = static_cast<size_t>(start * b.rate);
    const auto count = static_cast<size_t>(length * b.rate);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / b.rate;
        phase += tone.frequency(t) / b.rate;
        size_t at = first + i;
        if (at >= n) {
            if (!wrap) break;
            at %= n;
        }
        b.samples[at] += static_cast<float>(gain * tone.envelope(t) * tone.wave(phase - std::floor(phase)));
    }
}

// Attack-decay envelope: linear rise over `attack`, then exponential fall with time constant `decay`.
std::function<double(double)> Pluck(double attack, double decay) {
    return [=](double t) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); };
}
// Rise, hold, fall: for pads.
std::function<double(double)> Swell(double attack, double hold, double release) {
    return [=](double t) {
        if (t < attack) return 0.5 - 0.5 * std::cos(Pi * t / attack);
        if (t < attack + hold) return 1.0;
        const double r = (t - attack - hold) / release;
        return r >= 1 ? 0.0 : 0.5 + 0.5 * std::cos(Pi * r);
    };
}
std::function<double(double)> Fixed(double hz) {
    return [=](double) { return hz; };
}
// Exponential sweep from `from` to `to` Hz over `length` seconds.
std::function<double(double)> Sweep(double from, double to, double length) {
    return [=](double t) { return from * std::pow(to / from, std::min(t / length, 1.0)); };
}
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}
double Triangle(double p) {
    return 4.0 * std::abs(p - 0.5) - 1.0;
}

// Noise through a one-pole low-pass; `cutoff` in Hz.
void AddNoise(Buffer& b, double start, double length, const std::function<double(double)>& envelope,
              double cutoff, double gain, unsigned seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    const double a = 1.0 - std::exp(-2 * Pi * cutoff / b.rate);
    double y = 0.0;
    const auto first = static_cast<size_t>(start * b.rate);
    for (size_t i = 0; i < static_cast<size_t>(length * b.rate) && first + i < b.samples.size(); ++i) {
        y += a * (uniform(rng) - y);
        b.samples[first + i] += static_cast<float>(gain * envelope(static_cast<double>(i) / b.rate) * y);
    }
}

// Fades the last `seconds` (raised cosine) down to zero, so the sound ends at silence, without a click.
Buffer FadeOut(Buffer b, double seconds = 0.008) {
    const size_t n = b.samples.size();
    const size_t fade = std::min(n, static_cast<size_t>(seconds * b.rate) + 1);
    for (size_t i = 0; i < fade; ++i) {
        const double x = static_cast<double>(i) / static_cast<double>(fade - 1 > 0 ? fade - 1 : 1); // 0 .. 1 to the end
        b.samples[n - fade + i] *= static_cast<float>(0.5 + 0.5 * std::cos(Pi * x));
    }
    if (n > 0) b.samples[n - 1] = 0.f;
    return b;
}

// Scales the peak to `peak` (0.85 is -1.4 dBFS) and writes 16-bit mono PCM.
// The samples scaled so that the loudest is at `peak` of full scale.
std::vector<float> Normalised(const Buffer& b, double peak) {
    float max = 0.f;
    for (float s : b.samples)
        max = std::max(max, std::abs(s));
    const float scale = max > 0.f ? static_cast<float>(peak) / max : 0.f;
    std::vector<float> out;
    out.reserve(b.samples.size());
    for (float s : b.samples)
        out.push_back(std::clamp(s * scale, -1.f, 1.f));
    return out;
}

bool Write(const std::string& path, const Buffer& b, double peak = 0.85) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    auto u32 = [f](uint32_t v) {
        const unsigned char c[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                    static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
        std::fwrite(c, 1, 4, f);
    };
    auto u16 = [f](uint16_t v) {
        const unsigned char c[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
        std::fwrite(c, 1, 2, f);
    };
    const auto dataBytes = static_cast<uint32_t>(b.samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    u32(36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(b.rate));
    u32(static_cast<uint32_t>(b.rate * 2));
    u16(2);
    u16(16);
    std::fwrite("data", 1, 4, f);
    u32(dataBytes);
    for (float s : Normalised(b, peak))
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 32767.f))));
    const bool ok = std::fclose(f) == 0;
    std::printf("soundgen: %s (%.2f s)\n", path.c_str(), b.Seconds());
    return ok;
}

// Mono Ogg Vorbis at `quality` (libvorbis' scale, -0.1 to 1). The stream's serial number is fixed, so the
// same sound always gives the same bytes.
bool WriteOgg(const std::string& path, const Buffer& b, double peak, float quality, int serial) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", path.c_str());
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    if (vorbis_encode_init_vbr(&info, 1, b.rate, quality) != 0) {
        std::fprintf(stderr, "soundgen: the Vorbis encoder refuses %d Hz at quality %.2f\n", b.rate, quality);
        vorbis_info_clear(&info);
        std::fclose(f);
        return false;
    }
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, serial);
    ogg_page page;
    auto writePage = [&] {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), f);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), f);
    };
    {
        ogg_packet id, comments, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &id, &comments, &codebooks);
        ogg_stream_packetin(&stream, &id);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        while (ogg_stream_flush(&stream, &page) != 0)
            writePage();
    }
    const std::vector<float> samples = Normalised(b, peak);
    constexpr size_t Chunk = 4096;
    for (size_t at = 0;; at += Chunk) {
        const size_t n = at < samples.size() ? std::min(Chunk, samples.size() - at) : 0;
        if (n > 0) {
            float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
            std::copy_n(samples.begin() + static_cast<long>(at), n, in[0]);
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(n)); // 0: the end of the stream
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page) != 0)
                    writePage();
            }
        }
        if (n == 0) break;
    }
    while (ogg_stream_flush(&stream, &page) != 0)
        writePage();
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    const bool ok = std::fclose(f) == 0;
    std::printf("soundgen: %s (%.2f s)\n", path.c_str(), b.Seconds());
    return ok;
}

constexpr int Rate = 22050;
// The music's Vorbis quality (libvorbis' scale): about 300 KB a minute-long loop, a ninth of its PCM size.
constexpr float MusicQuality = 0.3f;

Buffer PickUp() {
    Buffer b(Rate, 0.12);
    Add(b, 0, 0.12, {Sweep(520, 980, 0.08), Pluck(0.004, 0.035)}, 1.0);
    Add(b, 0, 0.12, {Sweep(1040, 1960, 0.08), Pluck(0.004, 0.02)}, 0.25);
    return b;
}
Buffer Drop() {
    Buffer b(Rate, 0.16);
    Add(b, 0, 0.16, {Sweep(420, 180, 0.1), Pluck(0.002, 0.04)}, 1.0);
    AddNoise(b, 0, 0.05, Pluck(0.001, 0.012), 1800, 0.4, 7);
    return b;
}
Buffer MachineFinished() {
    Buffer b(Rate, 0.4);
    Add(b, 0.0, 0.4, {Fixed(Note(12)), Pluck(0.005, 0.09)}, 0.8);
    Add(b, 0.09, 0.31, {Fixed(Note(19)), Pluck(0.005, 0.1)}, 0.8);
    return b;
}
Buffer TruckArrived() {
    Buffer b(Rate, 0.7);
    AddNoise(b, 0, 0.7, Swell(0.1, 0.3, 0.3), 220, 1.2, 11);
    Tone horn{Fixed(Note(-5)), Swell(0.02, 0.12, 0.06), [](double p) { return p < 0.5 ? 0.6 : -0.6; }};
    Add(b, 0.25, 0.2, horn, 0.35);
    horn.frequency = Fixed(Note(-1));
    Add(b, 0.47, 0.2, horn, 0.35);
    return b;
}
// A coin: a bright bell, one pitch step higher per step.
Buffer Coin(int step) {
    Buffer b(Rate, 0.16);
    const double f = Note(15 + 2 * step);
    Add(b, 0, 0.16, {Fixed(f), Pluck(0.002, 0.04)}, 1.0);
    Add(b, 0, 0.16, {Fixed(f * 2.76), Pluck(0.002, 0.02)}, 0.35);
    return b;
}
Buffer MoneyPaid() {
    Buffer b(Rate, 0.06);
    Add(b, 0, 0.06, {Sweep(2400, 1600, 0.03), Pluck(0.001, 0.01)}, 1.0);
    AddNoise(b, 0, 0.02, Pluck(0.0005, 0.004), 6000, 0.5, 3);
    return b;
}
Buffer ZoneOpened() {
    Buffer b(Rate, 0.75);
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i)
        Add(b, 0.08 * i, 0.75 - 0.08 * i, {Fixed(Note(notes[i])), Pluck(0.005, 0.15), Triangle}, 0.6);
    return b;
}
Buffer CustomerPaid() {
    Buffer b(Rate, 0.45);
    AddNoise(b, 0, 0.06, Pluck(0.001, 0.015), 4000, 0.6, 5);
    Add(b, 0.05, 0.4, {Fixed(Note(22)), Pluck(0.003, 0.08)}, 0.7);
    Add(b, 0.12, 0.33, {Fixed(Note(27)), Pluck(0.003, 0.1)}, 0.7);
    return b;
}
Buffer MovieStarted() {
    Buffer b(Rate, 1.1);
    // The projector spinning up under a soft rising chord.
    Tone whirr{Sweep(30, 55, 0.6), Swell(0.3, 0.5, 0.3), [](double p) { return p < 0.2 ? 1.0 : -0.25; }};
    Add(b, 0, 1.1, whirr, 0.25);
    for (int n : {-9, -5, -2})
        Add(b, 0.1, 1.0, {Fixed(Note(n)), Swell(0.25, 0.35, 0.4), Triangle}, 0.35);
    return b;
}
Buffer LevelWon() {
    Buffer b(Rate, 1.5);
    const int notes[] = {3, 7, 10, 15, 19, 22};
    for (int i = 0; i < 6; ++i)
        Add(b, 0.09 * i, 1.5 - 0.09 * i, {Fixed(Note(notes[i])), Pluck(0.005, 0.25), Triangle}, 0.45);
    for (int n : {3, 7, 10})
        Add(b, 0.55, 0.95, {Fixed(Note(n)), Swell(0.05, 0.4, 0.5)}, 0.3);
    return b;
}
Buffer ButtonPressed() {
    Buffer b(Rate, 0.05);
    Add(b, 0, 0.05, {Sweep(1500, 900, 0.02), Pluck(0.001, 0.008)}, 1.0);
    return b;
}

// The score: one piece per tier of levels, each over a minute before it repeats, in three sections: an
// intro (pad and bass alone, the melody's motif coming in), loop A (the tune over a steady groove) and
// loop B (a second tune over other chords, the groove fuller). B's last bar leads back into the intro, and
// every note or hit that rings past the end continues at the start, so the loop has no seam.
struct Style {
    double bpm;
    int key;                   // semitones from A4 of the piece's tonic
    int introBars, aBars, bBars;
    std::vector<std::vector<int>> chordsA, chordsB; // per bar: chord tones in semitones above the tonic
    std::vector<int> scale;    // the melody's notes, in semitones above the tonic
    double leadDecay;          // seconds
    std::function<double(double)> leadWave, padWave;
    double swing;              // share of an eighth the off-beats lag
    unsigned seed;
};

double Square(double p) { return p < 0.5 ? 0.7 : -0.7; }
double Bell(double p) { return std::sin(2 * Pi * p) + 0.3 * std::sin(6 * Pi * p); }
double Soft(double p) { return std::sin(2 * Pi * p) + 0.25 * Triangle(p); }

void Kick(Buffer& b, double at, double gain) {
    Add(b, at, 0.25, {Sweep(130, 48, 0.09), Pluck(0.002, 0.07)}, gain, true);
}
void Hat(Buffer& b, double at, double gain, unsigned seed) {
    if (at * b.rate + 0.05 * b.rate < b.samples.size()) AddNoise(b, at, 0.05, Pluck(0.001, 0.012), 7000, gain, seed);
}
void Snare(Buffer& b, double at, double gain, unsigned seed) {
    if (at * b.rate + 0.18 * b.rate < b.samples.size()) AddNoise(b, at, 0.18, Pluck(0.001, 0.05), 2600, gain, seed);
    Add(b, at, 0.12, {Sweep(240, 170, 0.05), Pluck(0.001, 0.04), Triangle}, gain * 0.5, true);
}

// A tune of two-bar phrases: steps through the scale near the chord tones, drawn from the seed.
std::vector<std::pair<double, int>> Tune(const Style& st, const std::vector<std::vector<int>>& chords, int bars,
                                         unsigned seed, double density) {
    std::mt19937 rng(seed);
    std::vector<std::pair<double, int>> notes; // beat, semitone
    int degree = 2;
    const int size = static_cast<int>(st.scale.size());
    for (int bar = 0; bar < bars; ++bar) {
        const std::vector<int>& chord = chords[static_cast<size_t>(bar) % chords.size()];
        for (int eighth = 0; eighth < 8; ++eighth) {
            const bool strong = eighth % 2 == 0;
            if (!strong && static_cast<double>(rng() % 100) >= density * 100) continue;
            if (bar % 2 == 1 && eighth >= 6) continue; // a breath at a phrase's end
            const int step = static_cast<int>(rng() % 5) - 2;
            degree = std::clamp(degree + step, 0, size - 1);
            int note = st.scale[static_cast<size_t>(degree)];
            if (eighth == 0) { // on the bar: the nearest chord tone
                int best = chord[0];
                for (int c : chord)
                    for (int o : {0, 12})
                        if (std::abs(c + o - note) < std::abs(best - note)) best = c + o;
                note = best;
            }
            notes.emplace_back(bar * 4 + eighth * 0.5, note);
        }
    }
    return notes;
}

Buffer Score(const Style& st) {
    const double beat = 60.0 / st.bpm, bar = beat * 4;
    const int bars = st.introBars + st.aBars + st.bBars;
    Buffer b(22050, bars * bar);
    const double tonic = st.key;
    auto freq = [&](int semis) { return Note(static_cast<int>(tonic) + semis); };
    auto eighthAt = [&](int barIndex, int eighth) {
        return barIndex * bar + eighth * beat * 0.5 + (eighth % 2 == 1 ? st.swing * beat * 0.5 : 0.0);
    };
    for (int i = 0; i < bars; ++i) {
        const bool intro = i < st.introBars, inB = i >= st.introBars + st.aBars;
        const int local = intro ? i : inB ? i - st.introBars - st.aBars : i - st.introBars;
        const auto& chords = inB ? st.chordsB : st.chordsA;
        const std::vector<int>& chord = chords[static_cast<size_t>(local) % chords.size()];
        const double t = i * bar;
        // Pad: the chord held over the bar, rising into the next.
        for (int n : chord)
            Add(b, t, bar + 0.5, {Fixed(freq(n)), Swell(0.35, bar - 0.5, 0.6), st.padWave}, intro ? 0.1 : 0.08, true);
        // Bass: root on one, fifth on three; walking eighths in B.
        const int root = chord[0] - 12;
        Add(b, t, beat * 2, {Fixed(freq(root)), Pluck(0.01, beat * 0.9), Triangle}, 0.28, true);
        Add(b, t + beat * 2, beat * 2, {Fixed(freq(root + 7)), Pluck(0.01, beat * 0.9), Triangle}, 0.24, true);
        if (inB)
            for (int e : {3, 7})
                Add(b, eighthAt(i, e), beat, {Fixed(freq(root + 12)), Pluck(0.005, beat * 0.3), Triangle}, 0.14, true);
        // Groove: none in the intro's first half, a kick on every beat after, hats, and snares in the loops.
        if (intro && local < st.introBars / 2) continue;
        for (int q = 0; q < 4; ++q) {
            if (q % 2 == 0 || inB) Kick(b, t + q * beat, 0.35);
            if (!intro && q % 2 == 1) Snare(b, t + q * beat, 0.16, st.seed + static_cast<unsigned>(i * 4 + q));
        }
        for (int e = 0; e < 8; ++e)
            Hat(b, eighthAt(i, e), e % 2 ? 0.05 : 0.08, st.seed * 31 + static_cast<unsigned>(i * 8 + e));
    }
    // The tunes: a motif in the intro's second half, tune A, tune B (busier), each played twice over.
    auto play = [&](const std::vector<std::pair<double, int>>& tune, int firstBar, int lastBar, double gain) {
        for (const auto& [beatAt, semis] : tune) {
            const int barIndex = firstBar + static_cast<int>(beatAt / 4);
            if (barIndex >= lastBar) break;
            const double local = beatAt - std::floor(beatAt / 4) * 4;
            const int eighth = static_cast<int>(std::lround(local * 2));
            Add(b, eighthAt(barIndex, eighth), st.leadDecay * 3, {Fixed(freq(semis + 12)), Pluck(0.006, st.leadDecay), st.leadWave},
                gain, true);
        }
    };
    const auto tuneA = Tune(st, st.chordsA, st.aBars / 2, st.seed, 0.35);
    const auto tuneB = Tune(st, st.chordsB, st.bBars / 2, st.seed + 1, 0.6);
    const int aStart = st.introBars, bStart = st.introBars + st.aBars;
    play(tuneA, st.introBars / 2, aStart, 0.1);
    play(tuneA, aStart, aStart + st.aBars / 2, 0.16);
    play(tuneA, aStart + st.aBars / 2, bStart, 0.16);
    play(tuneB, bStart, bStart + st.bBars / 2, 0.15);
    play(tuneB, bStart + st.bBars / 2, bars, 0.15);
    return b;
}

// Tier 1: a small town cinema, relaxed; tier 2: downtown, brighter and quicker; tier 3: a picture palace,
// broad and bell-like.
Style Tier(int tier) {
    const std::vector<int> major{0, 2, 4, 7, 9, 12, 14, 16}, dorian{0, 2, 3, 5, 7, 9, 10, 12, 14};
    switch (tier) {
    case 1:
        return {92, -9, 4, 10, 10, {{0, 4, 7}, {-3, 0, 4}, {5, 9, 12}, {7, 11, 14}},
                {{5, 9, 12}, {7, 11, 14}, {4, 7, 11}, {-3, 0, 4}}, major, 0.3, Triangle, Soft, 0.18, 101};
    case 2:
        return {106, -7, 4, 12, 12, {{0, 3, 7}, {5, 9, 12}, {3, 7, 10}, {-2, 2, 5}},
                {{-4, 0, 3}, {-2, 2, 5}, {0, 3, 7}, {-5, -2, 2}}, dorian, 0.18, Square, Soft, 0.0, 202};
    default:
        return {84, -11, 4, 8, 10, {{0, 4, 7}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}},
                {{2, 5, 9}, {7, 11, 14}, {4, 7, 11}, {9, 12, 16}, {5, 9, 12}, {7, 11, 14}}, major, 0.5, Bell,
                [](double p) { return std::sin(2 * Pi * p) + 0.2 * std::sin(4 * Pi * p); }, 0.1, 303};
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok = Write(dir + "/pickup.wav", FadeOut(PickUp())) && Write(dir + "/drop.wav", FadeOut(Drop())) &&
              Write(dir + "/machine_finished.wav", FadeOut(MachineFinished())) &&
              Write(dir + "/truck_arrived.wav", FadeOut(TruckArrived())) &&
              Write(dir + "/money_paid.wav", FadeOut(MoneyPaid(), 0.004)) &&
              Write(dir + "/zone_opened.wav", FadeOut(ZoneOpened())) &&
              Write(dir + "/customer_paid.wav", FadeOut(CustomerPaid())) &&
              Write(dir + "/movie_started.wav", FadeOut(MovieStarted())) &&
              Write(dir + "/level_won.wav", FadeOut(LevelWon())) &&
              Write(dir + "/button.wav", FadeOut(ButtonPressed(), 0.004));
    for (int tier = 1; ok && tier <= 3; ++tier)
        ok = WriteOgg(dir + "/music_tier" + std::to_string(tier) + ".ogg", Score(Tier(tier)), 0.6, MusicQuality,
                      tier);
    for (int step = 0; ok && step < 8; ++step)
        ok = Write(dir + "/coin_" + std::to_string(step) + ".wav", FadeOut(Coin(step)));
    return ok ? 0 : 1;
}
