#pragma once
// Text forms of the values the overlay shows. Numbers never depend on the locale: a dot separates the
// decimals. Floats use their shortest round-trip digits, in fixed notation for decimal exponents -5 .. 14
// and as "1.5E+20" / "1E-06" otherwise; "NaN", "Infinity", "-Infinity". Vectors read "(1.5, -2)".
#include <locale>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Math.h"

namespace Toolkit::GUIText {

std::string FormatFloat(float value);
std::string FormatFloat(double value);

template <class T> std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
        return FormatFloat(value);
    } else if constexpr (std::is_integral_v<T>) {
        return std::to_string(value);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<T, Engine::Vec2>) {
        return "(" + FormatFloat(value.x) + ", " + FormatFloat(value.y) + ")";
    } else if constexpr (std::is_same_v<T, Engine::Vec3>) {
        return "(" + FormatFloat(value.x) + ", " + FormatFloat(value.y) + ", " + FormatFloat(value.z) + ")";
    } else {
        static_assert(
            requires(std::ostream & os) { os << value; },
            "a custom overlay row needs a value type that can be written to a std::ostream");
        std::ostringstream os;
        os.imbue(std::locale::classic());
        os << value;
        return os.str();
    }
}

} // namespace Toolkit::GUIText
