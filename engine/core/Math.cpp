/*
 * Works out the engine's vector, rotation and colour-text helpers as free functions that keep no
 * state between calls. Degenerate input gets a branch of its own, such as the zero vector or the
 * identity rotation, because dividing by a tiny length would give NaN or noise. Angles come in and
 * go out in degrees and are turned to radians for glm. ToEuler reads matrix elements that fit the
 * product built in Euler, so the rotation order must change in both together.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace Engine::Math {

bool Approximately(float a, float b) {
    // The tolerance grows with the larger value: 1000 and 1000.0005 are equal (within 0.001), 1
    // and 1.00001 are not. The Epsilon term lets two zeros pass the strict comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.f);
}

float SqrMagnitude(const Vec3& v) { return glm::dot(v, v); }

bool Equal(const Vec3& a, const Vec3& b) { return SqrMagnitude(a - b) < 1e-10f; }

Vec3 Normalize(const Vec3& v) {
    const float len = std::sqrt(SqrMagnitude(v));
    return len > 1e-5f ? v / len : Vec3(0.f);
}

float Clamp01(float v) { return v < 0.f ? 0.f : v > 1.f ? 1.f : v; }

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    Vec3 z = Normalize(forward);
    if (z == Vec3(0.f)) return Identity();
    Vec3 x = glm::cross(up, z);
    if (SqrMagnitude(x) < 1e-12f) {
        // Up and forward are parallel: pick any perpendicular right axis.
        x = glm::cross(std::fabs(z.y) < 0.99f ? Up() : Right(), z);
    }
    // The cross product of axes that aren't perpendicular is shorter than one. y needs no such
    // step, since z and x are then perpendicular unit vectors.
    x = glm::normalize(x);
    const Vec3 y = glm::cross(z, x);
    glm::mat3 m(x, y, z);
    return glm::normalize(glm::quat_cast(m));
}

Quat Euler(const Vec3& d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Right());
    // A turn about x alone (a limb's swing, every frame) spares the other two sines: the quaternion of a
    // +0 angle is the identity bit for bit, so the products below equal the general ones.
    if (std::bit_cast<uint32_t>(d.y) == 0 && std::bit_cast<uint32_t>(d.z) == 0)
        return Identity() * qx * Identity();
    const Quat qy = glm::angleAxis(r.y, Up());
    const Quat qz = glm::angleAxis(r.z, Forward());
    return qy * qx * qz;
}

static float Wrap360(float deg) {
    float w = std::fmod(deg, 360.f);
    // fmod keeps the sign, so -90 becomes 270. The next line snaps values just under a full turn
    // to 0, so tiny negative noise doesn't read as nearly 360.
    if (w < 0.f) w += 360.f;
    if (w >= 360.f - 1e-4f) w = 0.f;
    return w;
}

Vec3 ToEuler(const Quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto R = [&](int row, int col) { return m[col][row]; };
    // Element (1, 2) is minus the sine of x; rounding can push it past 1, where asin gives NaN. x
    // comes back within a quarter turn of 0, so Euler(100, 0, 0) returns as (80, 180, 180), the
    // same rotation.
    const float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // With x at a quarter turn, y and z turn about the same axis, so z is set to 0 and y takes
        // both: (90, 50, 20) returns as (90, 30, 0).
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.f;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

Vec3 Slerp(const Vec3& a, const Vec3& b, float t) {
    t = Clamp01(t);
    const float la = std::sqrt(SqrMagnitude(a)), lb = std::sqrt(SqrMagnitude(b));
    // A vector this short has no usable direction, so the two are blended in a straight line.
    if (la < 1e-6f || lb < 1e-6f) return a + (b - a) * t;
    const Vec3 ua = a / la, ub = b / lb;
    const float len = la + (lb - la) * t;
    const float d = std::clamp(glm::dot(ua, ub), -1.f, 1.f);
    const float angle = std::acos(d);
    // Nearly parallel directions have a cross product too small to give an axis.
    if (angle < 1e-5f) return Normalize(ua + (ub - ua) * t) * len;
    Vec3 axis;
    if (d < -0.99999f) {
        // Opposite directions: turn about the perpendicular nearest the up axis, so ground directions stay
        // in the ground plane; straight up or down turns about the right axis.
        axis = Up() - ua * glm::dot(ua, Up());
        if (SqrMagnitude(axis) < 1e-4f) axis = glm::cross(ua, Right());
        axis = glm::normalize(axis);
    } else {
        axis = glm::normalize(glm::cross(ua, ub));
    }
    // Direction and length are blended apart: halfway from (2, 0, 0) to (0, 0, 4) is turned by 45
    // degrees and has length 3.
    return glm::angleAxis(angle * t, axis) * ua * len;
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Clamp01(t)); }

// The shortest signed turn from a to b: 350 to 10 gives -340, which becomes 20.
float DeltaAngle(float a, float b) {
    float d = std::fmod(b - a, 360.f);
    if (d > 180.f) d -= 360.f;
    if (d < -180.f) d += 360.f;
    return d;
}

float Angle(const Quat& a, const Quat& b) {
    // atan2 of the relative rotation keeps precision near zero, where acos of a dot product does not.
    const Quat r = glm::inverse(a) * b;
    // A quaternion and its negative are the same rotation; the absolute w picks the shorter turn,
    // 0 to 180 degrees.
    return glm::degrees(2.f * std::atan2(glm::length(Vec3(r.x, r.y, r.z)), std::fabs(r.w)));
}

namespace {
struct NamedColor {
    const char* name;
    Color color;
};
// Names must be lower case, since the text is lowered before it is compared.
const NamedColor kNamed[] = {
    {"red", {1, 0, 0, 1}},          {"cyan", {0, 1, 1, 1}},       {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 0.627f, 1}}, {"lightblue", {0.678f, 0.847f, 0.902f, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}}, {"yellow", {1, 1, 0, 1}}, {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},      {"white", {1, 1, 1, 1}},      {"silver", {0.753f, 0.753f, 0.753f, 1}},
    {"grey", {0.502f, 0.502f, 0.502f, 1}}, {"black", {0, 0, 0, 1}}, {"orange", {1, 0.647f, 0, 1}},
    {"brown", {0.647f, 0.165f, 0.165f, 1}}, {"maroon", {0.502f, 0, 0, 1}}, {"green", {0, 0.502f, 0, 1}},
    {"olive", {0.502f, 0.502f, 0, 1}}, {"navy", {0, 0, 0.502f, 1}}, {"teal", {0, 0.502f, 0.502f, 1}},
    {"aqua", {0, 1, 1, 1}},         {"magenta", {1, 0, 1, 1}},
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Color> ParseHtmlColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] != '#') {
        std::string lower(text);
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& n : kNamed)
            if (lower == n.name) return n.color;
        return std::nullopt;
    }
    std::string_view hex = text.substr(1);
    for (char c : hex)
        if (HexDigit(c) < 0) return std::nullopt;
    auto pair = [&](size_t i) { return (HexDigit(hex[i]) * 16 + HexDigit(hex[i + 1])) / 255.f; };
    // Times 17 repeats the digit: 8 becomes 136, as "88" would.
    auto single = [&](size_t i) { return (HexDigit(hex[i]) * 17) / 255.f; };
    switch (hex.size()) {
    case 3: return Color{single(0), single(1), single(2), 1.f};
    case 4: return Color{single(0), single(1), single(2), single(3)};
    case 6: return Color{pair(0), pair(2), pair(4), 1.f};
    case 8: return Color{pair(0), pair(2), pair(4), pair(6)};
    default: return std::nullopt;
    }
}

std::string ToHtmlRGB(const Color& c) {
    // Clamping keeps each channel to two digits, so the text fits the buffer; 0.5 gives 128,
    // written 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(Clamp01(v) * 255.f)); };
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return buf;
}

} // namespace Engine::Math
