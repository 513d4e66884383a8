/*
 * Turns floating-point numbers into text by taking the shortest digits from std::to_chars and
 * placing the decimal point or exponent by hand. Both overloads share one template, so a float is
 * not widened to double, which would bring in extra digits.
 */
#include "toolkit/gui/GUIText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Toolkit::GUIText {

namespace {
template <class F> std::string Format(F value) {
    // NaN and infinities leave here because their to_chars text has no exponent to split off
    // below.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    const bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    const size_t e = s.find('e');
    std::string digits;
    for (char c : s.substr(0, e))
        if (c != '.') digits += c;
    const int exponent = std::atoi(std::string(s.substr(e + 1)).c_str());

    std::string out;
    // 1234.5 has digits 12345 and exponent 3, so the point goes after 4 digits. 1500 has digits 15
    // and gets two zeros appended; 0.05 has exponent -2 and point -1, so one zero goes before the
    // 5.
    if (exponent >= -5 && exponent < 15) {
        const int point = exponent + 1; // digits before the decimal point
        if (point <= 0)
            out = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
        else if (static_cast<int>(digits.size()) <= point)
            out = digits + std::string(static_cast<size_t>(point) - digits.size(), '0');
        else
            out = digits.substr(0, static_cast<size_t>(point)) + "." +
                  digits.substr(static_cast<size_t>(point));
    } else {
        out = digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        char tail[16];
        std::snprintf(tail, sizeof tail, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        out += tail;
    }
    return negative ? "-" + out : out;
}
} // namespace

std::string FormatFloat(float value) {
    return Format(value);
}
std::string FormatFloat(double value) {
    return Format(value);
}

} // namespace Toolkit::GUIText
