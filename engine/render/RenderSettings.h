#pragma once
// Player-facing picture settings kept in the key-value store, so a settings screen and the renderer
// agree on one place. Main thread only.
//
//   Shadows: the integer under "Shadows": 0 off, 1 low (the default, cheap enough for phones), 2 high.
#include <optional>
#include <string_view>

namespace Engine {

enum class ShadowQuality { Off = 0, Low = 1, High = 2 };

class RenderSettings {
public:
    static constexpr const char* ShadowsKey = "Shadows";
    static constexpr ShadowQuality DefaultShadows = ShadowQuality::Low;

    // The stored quality; the default when nothing is stored. A stored value out of range reads as
    // the default, with one warning naming the key and the value.
    static ShadowQuality Shadows();
    static void SetShadows(ShadowQuality quality);

    // "off", "low" or "high"; nothing for any other text.
    static std::optional<ShadowQuality> ParseShadows(std::string_view text);
    static const char* Name(ShadowQuality quality);
};

} // namespace Engine
