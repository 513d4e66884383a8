/*
 * Keeps a bounded log of raised sound events and hands each to the listeners at once.
 */
#include "engine/audio/Sound.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr size_t MaxRecorded = 4096;
}

void Sound::Raise(std::string_view name, int step) {
    SoundEvent event{std::string(name), step, Time::RealTimeSinceStart()};
    // Drops the oldest 2048 in one go, so the shift isn't paid on every event.
    if (_raised.size() >= MaxRecorded) _raised.erase(_raised.begin(), _raised.begin() + MaxRecorded / 2);
    _raised.push_back(event);
    // Passes the local copy, which stays valid if a listener raises or clears events.
    OnRaised.Invoke(event);
}

size_t Sound::RaisedCount(std::string_view name) {
    return static_cast<size_t>(std::count_if(_raised.begin(), _raised.end(),
                                             [name](const SoundEvent& e) { return e.name == name; }));
}

} // namespace Engine
