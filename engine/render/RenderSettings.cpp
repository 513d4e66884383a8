/*
 * Reads the shadow setting from storage at each call and keeps no copy, so a change made through
 * SetShadows shows at the next read. Unusable stored numbers fall back to the default without
 * being overwritten.
 */
#include "engine/render/RenderSettings.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/storage/Storage.h"

namespace Engine {

ShadowQuality RenderSettings::Shadows() {
    if (!Storage::HasKey(ShadowsKey)) return DefaultShadows;
    const int32_t value = Storage::GetInt(ShadowsKey);
    if (value >= 0 && value <= static_cast<int32_t>(ShadowQuality::High)) return static_cast<ShadowQuality>(value);
    // Read every frame: warn once per bad value, not once per frame.
    static std::optional<int32_t> warned;
    // Only the last bad value is remembered: reading 7, 7, 9, 7 warns three times.
    if (warned != value) {
        warned = value;
        Log::Warning(std::string("stored setting '") + ShadowsKey + "' is " + std::to_string(value) +
                     ", expected 0 (off), 1 (low) or 2 (high); using " + Name(DefaultShadows));
    }
    return DefaultShadows;
}

void RenderSettings::SetShadows(ShadowQuality quality) {
    Storage::SetInt(ShadowsKey, static_cast<int32_t>(quality));
}

std::optional<ShadowQuality> RenderSettings::ParseShadows(std::string_view text) {
    // Compares against Name(), so parsing and naming share one set of texts. The match is exact,
    // including case.
    for (ShadowQuality q : {ShadowQuality::Off, ShadowQuality::Low, ShadowQuality::High})
        if (text == Name(q)) return q;
    return std::nullopt;
}

const char* RenderSettings::Name(ShadowQuality quality) {
    switch (quality) {
    case ShadowQuality::Off: return "off";
    case ShadowQuality::Low: return "low";
    case ShadowQuality::High: return "high";
    }
    return "low";
}

} // namespace Engine
