#pragma once
// Ease identifiers of the tweens, stored as integers in data files (or written by name, e.g. "OutBack").
//   0 Unset (behaves as OutQuad)  1 Linear
//   2-4   InSine OutSine InOutSine        5-7   InQuad OutQuad InOutQuad
//   8-10  InCubic OutCubic InOutCubic     11-13 InQuart OutQuart InOutQuart
//   14-16 InQuint OutQuint InOutQuint     17-19 InExpo OutExpo InOutExpo
//   20-22 InCirc OutCirc InOutCirc        23-25 InElastic OutElastic InOutElastic
//   26-28 InBack OutBack InOutBack        29-31 InBounce OutBounce InOutBounce
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/FieldTypes.h"

namespace Engine {

enum class Ease : int {
    Unset = 0, Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
constexpr int EaseCount = 32;

// Eased progress for t in 0..1 (0 at 0 and 1 at 1; elastic and back overshoot in between).
float Evaluate(Ease ease, float t);
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

// An ease field reads its number or its name and writes its name.
template <> struct FieldType<Ease> {
    static std::string Name() { return "ease"; }
    static void Read(Ease& v, const nlohmann::json& j, ReadContext& c);
    static void Copy(Ease& t, const Ease& s, CopyContext&) { t = s; }
    static nlohmann::json Write(const Ease& v) { return std::string(EaseName(v)); }
};

} // namespace Engine
