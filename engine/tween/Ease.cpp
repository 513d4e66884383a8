/*
 * Maps a progress value from 0 to 1 onto an easing curve, and converts between curves, their names
 * and their numbers in JSON data. Evaluate is a pure function of its arguments. The name table is
 * indexed by the enum's value, so both name lookups and the JSON reader depend on the two staying
 * in step.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace Engine {

namespace {
constexpr float Pi = std::numbers::pi_v<float>;
// Entries must stand in the order of the enum's values; a swapped pair would silently load the
// wrong curve by name.
constexpr std::string_view kNames[EaseCount] = {
    "Unset",     "Linear",     "InSine",       "OutSine",   "InOutSine", "InQuad",     "OutQuad",
    "InOutQuad", "InCubic",    "OutCubic",     "InOutCubic", "InQuart",  "OutQuart",   "InOutQuart",
    "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",   "InOutExpo",  "InCirc",
    "OutCirc",   "InOutCirc",  "InElastic",    "OutElastic", "InOutElastic", "InBack", "OutBack",
    "InOutBack", "InBounce",   "OutBounce",    "InOutBounce"};

float OutBounce(float t) {
    // 7.5625 is 2.75 squared, so the first arc reaches exactly 1 at t = 1/2.75. Each later arc is
    // shifted to its own middle and raised to meet 1 at its joints: the second is 0.5/2.75 from
    // its middle there, giving 0.25 + 0.75.
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) { t -= 1.5f / 2.75f; return 7.5625f * t * t + 0.75f; }
    if (t < 2.5f / 2.75f) { t -= 2.25f / 2.75f; return 7.5625f * t * t + 0.9375f; }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}
} // namespace

float Evaluate(Ease ease, float t) {
    // Pins both ends exactly, which the exponential curves need: InExpo would start at 2^-10,
    // about 0.001. Between the ends, results may leave 0 to 1: InBack gives about -0.088 at t =
    // 0.5.
    if (t <= 0.f) return 0.f;
    if (t >= 1.f) return 1.f;
    constexpr float s = 1.70158f, s2 = s * 1.525f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine: return std::sin(t * Pi / 2);
    case Ease::InOutSine: return -(std::cos(Pi * t) - 1) / 2;
    case Ease::InQuad: return t * t;
    // Unset behaves as OutQuad, so t = 0.5 gives 0.75.
    case Ease::Unset:
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    // Each half is a scaled curve, the second mirroring the first: 0.25 gives 0.125 and 0.75 gives
    // 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.f) / 2;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.f);
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.f) / 2;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1 - std::pow(1 - t, 4.f);
    case Ease::InOutQuart: return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.f) / 2;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1 - std::pow(1 - t, 5.f);
    case Ease::InOutQuint: return t < 0.5f ? 16 * t * t * t * t * t : 1 - std::pow(-2 * t + 2, 5.f) / 2;
    case Ease::InExpo: return std::pow(2.f, 10 * t - 10);
    case Ease::OutExpo: return 1 - std::pow(2.f, -10 * t);
    case Ease::InOutExpo:
        return t < 0.5f ? std::pow(2.f, 20 * t - 10) / 2 : (2 - std::pow(2.f, -20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: return std::sqrt(1 - (t - 1) * (t - 1));
    case Ease::InOutCirc:
        return t < 0.5f ? (1 - std::sqrt(1 - 4 * t * t)) / 2 : (std::sqrt(1 - std::pow(-2 * t + 2, 2.f)) + 1) / 2;
    // The phase puts the sine at -1 when t = 1, so the negated product ends at 1.
    case Ease::InElastic: return -std::pow(2.f, 10 * t - 10) * std::sin((t * 10 - 10.75f) * (2 * Pi / 3));
    case Ease::OutElastic: return std::pow(2.f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
    case Ease::InOutElastic: {
        constexpr float c = 2 * Pi / 4.5f;
        return t < 0.5f ? -(std::pow(2.f, 20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2
                        : std::pow(2.f, -20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    case Ease::InBack: return (s + 1) * t * t * t - s * t * t;
    case Ease::OutBack: return 1 + (s + 1) * std::pow(t - 1, 3.f) + s * std::pow(t - 1, 2.f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2 * t, 2.f) * ((s2 + 1) * 2 * t - s2)) / 2
                        : (std::pow(2 * t - 2, 2.f) * ((s2 + 1) * (t * 2 - 2) + s2) + 2) / 2;
    // Plays the bounce backwards and upside down, so only the Out form needs its arcs spelled out.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    }
    // Reached by a value that matches no case; it runs as linear.
    return t;
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // Names must match exactly, including case.
    for (int i = 0; i < EaseCount; ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    const int i = static_cast<int>(ease);
    return i >= 0 && i < EaseCount ? kNames[i] : "Unset";
}

void FieldType<Ease>::Read(Ease& v, const nlohmann::json& j, ReadContext& c) {
    if (j.is_number_integer()) {
        // An integer that doesn't fit becomes -1, so the range check below refuses it as well.
        const int64_t i = FitsInteger<int64_t>(j) ? j.get<int64_t>() : -1;
        if (i < 0 || i >= EaseCount) c.Fail("an ease from 0 to " + std::to_string(EaseCount - 1), j);
        v = static_cast<Ease>(i);
        return;
    }
    if (j.is_string())
        if (auto e = EaseFromName(j.get<std::string>())) {
            v = *e;
            return;
        }
    c.Fail("an ease name such as \"OutBack\" or its number", j);
}

} // namespace Engine
