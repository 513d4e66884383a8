// Synthesises the game's sound effects and its music loop into PCM WAV files:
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

// Scales the peak to `peak` and writes 16-bit mono PCM.
bool Write(const std::string& path, Buffer b, double peak = 0.85) {
    float max = 0.f;
    for (float s : b.samples)
        max = std::max(max, std::abs(s));
    const float scale = max > 0.f ? static_cast<float>(peak) / max : 0.f;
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
    for (float s : b.samples)
        u16(static_cast<uint16_t>(
            static_cast<int16_t>(std::lround(std::clamp(s * scale, -1.f, 1.f) * 32767.f))));
    const bool ok = std::fclose(f) == 0;
    std::printf("soundgen: %s (%.2f s)\n", path.c_str(), b.Seconds());
    return ok;
}

constexpr int Rate = 22050;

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

// Four bars at 100 beats a minute: a soft pad through four chords and a slow pentatonic melody. Low
// content only, so a low sample rate keeps the file small.
Buffer MusicLoop() {
    Buffer b(11025, 9.6);
    const double bar = 2.4;
    const int chords[4][3] = {{-9, -5, -2}, {-12, -9, -5}, {-16, -12, -9}, {-14, -10, -7}};
    for (int c = 0; c < 4; ++c)
        for (int n : chords[c])
            Add(b, c * bar, bar + 0.6, {Fixed(Note(n)), Swell(0.8, bar - 0.9, 0.7)}, 0.18, true);
    for (int c = 0; c < 4; ++c)
        Add(b, c * bar, bar, {Fixed(Note(chords[c][0] - 12)), Swell(0.3, bar - 0.8, 0.5), Triangle}, 0.22,
            true);
    const int melody[] = {3, 5, 7, 10, 7, 5, 3, 0, 3, 7, 10, 12, 10, 7, 5, 3};
    const double beat = bar / 4;
    for (int i = 0; i < 16; ++i)
        Add(b, i * beat, 1.4, {Fixed(Note(melody[i])), Pluck(0.01, 0.35), Triangle}, 0.12, true);
    return b;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    bool ok =
        Write(dir + "/pickup.wav", PickUp()) && Write(dir + "/drop.wav", Drop()) &&
        Write(dir + "/machine_finished.wav", MachineFinished()) &&
        Write(dir + "/truck_arrived.wav", TruckArrived()) && Write(dir + "/money_paid.wav", MoneyPaid()) &&
        Write(dir + "/zone_opened.wav", ZoneOpened()) && Write(dir + "/customer_paid.wav", CustomerPaid()) &&
        Write(dir + "/movie_started.wav", MovieStarted()) && Write(dir + "/level_won.wav", LevelWon()) &&
        Write(dir + "/button.wav", ButtonPressed()) && Write(dir + "/music_loop.wav", MusicLoop(), 0.6);
    for (int step = 0; ok && step < 8; ++step)
        ok = Write(dir + "/coin_" + std::to_string(step) + ".wav", Coin(step));
    return ok ? 0 : 1;
}
