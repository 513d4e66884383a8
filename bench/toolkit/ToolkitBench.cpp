// Costs of the Toolkit's hot paths: message sends, value assignments, easing, and the persistence of a
// record with 1,000 fields (saves include the flush to disk).
#include <array>
#include <filesystem>
#include <random>
#include <string>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/storage/Storage.h"
#include "toolkit/easing/Easing.h"
#include "toolkit/messages/Message.h"
#include "toolkit/messages/Value.h"
#include "toolkit/persistence/BinarySaver.h"
#include "toolkit/persistence/JsonSaver.h"

namespace {

// Gives every listener its own id, counting from 1. Items are listener calls, not sends: 10 sends
// to 100 listeners count as 1,000.
void MessageSend(benchmark::State& state) {
    Message<> message;
    int64_t calls = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        message.AddListener(Engine::CallbackId::Of(nullptr, i + 1), [&calls] { ++calls; });
    for (auto _ : state)
        message.Send();
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(MessageSend)->Name("Message.Send")->Arg(1)->Arg(10)->Arg(100);

void ValueSet(benchmark::State& state) {
    Value<int> value;
    int64_t changes = 0;
    // The counter's address serves as the listener's key.
    value.AddChangeListener(Engine::CallbackId::Key(&changes), [&changes](int) { ++changes; });
    int next = 0;
    for (auto _ : state)
        value.Set(++next); // a change every time: one listener call per Set
    benchmark::DoNotOptimize(changes);
}
BENCHMARK(ValueSet)->Name("Value.Set");

void EasingInterpolate(benchmark::State& state) {
    // Every curve in turn over a spread of progress values, so the dispatch is not predicted for free.
    float p = 0.f;
    int type = 0;
    float sum = 0.f;
    for (auto _ : state) {
        sum += Toolkit::Easing::Interpolate(p, static_cast<Toolkit::EaseType>(type));
        // Progress takes 74 values, from 0 up to about 1.0001, before it starts again, so the end
        // of the curve is evaluated too.
        p = p >= 1.f ? 0.f : p + 0.0137f;
        // Wraps separately from the progress, so a curve meets different progress values on later
        // rounds.
        type = type == Toolkit::EaseTypeCount - 1 ? 0 : type + 1;
    }
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(EasingInterpolate)->Name("Easing.Interpolate");

// A record with 1,000 integer fields "f0" ... "f999", written with its own conversion functions.
struct WideRecord : Toolkit::IData {
    static constexpr std::string_view DataTypeName = "WideRecord";
    std::array<int32_t, 1000> values{};
    void Init() override {}

    // Writes the index without padding: 7 becomes "f7" and 42 becomes "f42".
    static std::string Key(size_t i) {
        std::string key(1, 'f');
        key += std::to_string(i);
        return key;
    }
    // Found by the JSON library through argument-dependent lookup. Starting from a new object
    // drops whatever j held before.
    friend void to_json(nlohmann::json& j, const WideRecord& r) {
        j = nlohmann::json::object();
        for (size_t i = 0; i < r.values.size(); ++i)
            j[Key(i)] = r.values[i];
    }
    // A missing key reads as 0, while a value of the wrong type makes the library throw.
    friend void from_json(const nlohmann::json& j, WideRecord& r) {
        for (size_t i = 0; i < r.values.size(); ++i)
            r.values[i] = j.value(Key(i), 0);
    }
};

// Points the storage at a randomly named temporary folder and deletes that folder at the end.
// Declare it before the saver: the directory is then set before the saver exists and removed after
// it is gone.
class DataFolder {
public:
    DataFolder() {
        std::random_device rd;
        _path = std::filesystem::temp_directory_path() / ("toolkit-bench-" + std::to_string(rd()));
        Engine::Storage::SetDataDirectory(_path.string());
    }
    ~DataFolder() {
        // The overload with an error code reports failure without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(_path, ec);
    }

private:
    std::filesystem::path _path;
};

// Spreads the values over both signs and several lengths: index 0 gives -500000, index 64 gives
// 6816 and index 999 gives 7411081.
WideRecord Sample() {
    WideRecord r;
    for (size_t i = 0; i < r.values.size(); ++i)
        r.values[i] = static_cast<int32_t>(i * 7919 - 500000);
    return r;
}

// Writes the same record each time; building it is not timed.
template <class Saver> void Save(benchmark::State& state) {
    DataFolder folder;
    Saver saver;
    const WideRecord r = Sample();
    for (auto _ : state)
        saver.Save(r);
}

template <class Saver> void Load(benchmark::State& state) {
    DataFolder folder;
    Saver saver;
    // One save ahead of the loop gives every timed load something to read.
    saver.Save(Sample());
    for (auto _ : state) {
        WideRecord r = saver.Load();
        benchmark::DoNotOptimize(r.values[999]);
    }
}

BENCHMARK(Save<Toolkit::JsonSaver<WideRecord>>)
    ->Name("JsonSaver.Save/1000fields")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Load<Toolkit::JsonSaver<WideRecord>>)
    ->Name("JsonSaver.Load/1000fields")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Save<Toolkit::BinarySaver<WideRecord>>)
    ->Name("BinarySaver.Save/1000fields")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Load<Toolkit::BinarySaver<WideRecord>>)
    ->Name("BinarySaver.Load/1000fields")
    ->Unit(benchmark::kMicrosecond);

} // namespace
