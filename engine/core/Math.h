#pragma once
// Vector math on glm with the engine's rules. Axes: x right, y up, z forward (left-handed, as the
// scenes are authored); Euler angles are degrees, applied z, then x, then y.
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    bool operator==(const Color&) const = default;
    static Color White() { return {1, 1, 1, 1}; }
    static Color Black() { return {0, 0, 0, 1}; }
    static Color Clear() { return {0, 0, 0, 0}; }
};

namespace Math {

constexpr float Epsilon = 1.17549435e-38f; // the smallest normal float

inline Vec3 Forward() { return {0, 0, 1}; }
inline Vec3 Up() { return {0, 1, 0}; }
inline Vec3 Right() { return {1, 0, 0}; }
inline Quat Identity() { return Quat(1, 0, 0, 0); }

// Float equality within a relative tolerance (absolute near zero).
bool Approximately(float a, float b);
// Vector equality: squared distance below 1e-10.
bool Equal(const Vec3& a, const Vec3& b);
// Unit vector, or the zero vector when the length is 1e-5 or less.
Vec3 Normalize(const Vec3& v);
float SqrMagnitude(const Vec3& v);

// Rotation whose forward axis is `forward` and whose up axis is as close to `up` as possible; identity for
// a zero forward.
Quat LookRotation(const Vec3& forward, const Vec3& up = Up());
Quat Euler(const Vec3& degrees);
// Euler angles in degrees, each in [0, 360).
Vec3 ToEuler(const Quat& q);
// Spherical interpolation of directions (magnitudes are interpolated linearly), t clamped to 0..1.
Vec3 Slerp(const Vec3& a, const Vec3& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
float Clamp01(float v);
float DeltaAngle(float a, float b);
// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

// HTML colour texts: "#RGB", "#RRGGBB", "#RGBA", "#RRGGBBAA" or a colour name such as "red".
std::optional<Color> ParseHtmlColor(std::string_view text);
// Six upper-case hexadecimal digits RRGGBB (alpha dropped).
std::string ToHtmlRGB(const Color& c);

} // namespace Math
} // namespace Engine
