// The four concrete ranges. Lerp clamps its t; clamp is written out because min may exceed max, which
// std::clamp does not allow.
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/data/FieldRegistry.h"
#include "toolkit/ranges/FloatRange.h"
#include "toolkit/ranges/IntRange.h"
#include "toolkit/ranges/Vector2Range.h"
#include "toolkit/ranges/Vector3Range.h"

namespace Toolkit {

namespace {

// Works for ends in either order: from 2 to 10 at 0.25 gives 4, from 10 to 2 gives 8.
float Lerp(float a, float b, float t) {
    return a + (b - a) * Engine::Math::Clamp01(t);
}

// The lower end is tested first, which decides the result when a > b: with a = 10 and b = 0, 5
// becomes 10 but 12 becomes 0. A NaN fails both tests and comes back unchanged.
template <class T> T ClampScalar(T v, T a, T b) {
    return v < a ? a : v > b ? b : v;
}

template <int N>
glm::vec<N, float> ClampVector(glm::vec<N, float> v, glm::vec<N, float> a, glm::vec<N, float> b) {
    for (int i = 0; i < N; ++i)
        v[i] = ClampScalar(v[i], a[i], b[i]);
    return v;
}

// One failing component rejects the whole vector, and a NaN component fails in both modes. With
// equal ends the inclusive test accepts just that value and the exclusive one nothing.
template <int N>
bool AllBetween(glm::vec<N, float> v, glm::vec<N, float> a, glm::vec<N, float> b, bool inclusive) {
    for (int i = 0; i < N; ++i) {
        const bool inside = inclusive ? a[i] <= v[i] && v[i] <= b[i] : a[i] < v[i] && v[i] < b[i];
        if (!inside) return false;
    }
    return true;
}

template <int N> nlohmann::json VectorToJson(glm::vec<N, float> v) {
    nlohmann::json a = nlohmann::json::array();
    for (int i = 0; i < N; ++i)
        a.push_back(v[i]);
    return a;
}

// A wrong shape, null included, throws std::invalid_argument with the offending JSON in its text;
// an element that is not a number throws the json library's own type error from get.
template <int N> glm::vec<N, float> VectorFromJson(const nlohmann::json& a) {
    if (!a.is_array() || a.size() != N)
        throw std::invalid_argument("expected an array of " + std::to_string(N) + " numbers, found " +
                                    a.dump());
    glm::vec<N, float> v;
    for (int i = 0; i < N; ++i)
        v[i] = a.at(static_cast<size_t>(i)).get<float>();
    return v;
}

// One template serves the four Reflect functions, since each range inherits min and max from
// BaseRange. The field names match the keys that to_json and from_json use below.
template <class R> void MinMaxFields(Engine::Fields<R>& f) {
    f.Field("min", &R::min);
    f.Field("max", &R::max);
}

} // namespace

void FloatRange::Reflect(Engine::Fields<FloatRange>& f) { MinMaxFields(f); }
void IntRange::Reflect(Engine::Fields<IntRange>& f) { MinMaxFields(f); }
void Vector2Range::Reflect(Engine::Fields<Vector2Range>& f) { MinMaxFields(f); }
void Vector3Range::Reflect(Engine::Fields<Vector3Range>& f) { MinMaxFields(f); }

// FloatRange

float FloatRange::Get(float time) const {
    return Lerp(min, max, time);
}
float FloatRange::Get() const {
    return Engine::Random::Range(min, max);
}
float FloatRange::Clamp(float val) const {
    return ClampScalar(val, min, max);
}
void FloatRange::ClampInPlace(float& val) const {
    // Goes through Clamp, so both forms give the same result, also when min exceeds max.
    val = Clamp(val);
}
bool FloatRange::IsInRangeExclusive(float val) const {
    return min < val && val < max;
}
bool FloatRange::IsInRangeInclusive(float val) const {
    return min <= val && val <= max;
}

// IntRange

int32_t IntRange::Get(float time) const {
    // A time that is not a number has no place between the ends: it counts as the start, since
    // converting NaN to an integer would be undefined.
    if (std::isnan(time)) return min;
    // Truncation drops the fraction instead of rounding: 0 to 10 at 0.99 gives 9.9 and so 9, and
    // -3 to 0 at 0.5 gives -1.5 and so -1.
    const float v = std::trunc(Lerp(static_cast<float>(min), static_cast<float>(max), time));
    // Near the ends of the int range the float can round past them; converting that would be undefined.
    if (v >= 2147483648.f) return std::numeric_limits<int32_t>::max();
    // Strictly below, because -2147483648 is itself a valid int32_t and exact as a float; the
    // upper test needs >= because 2147483648 is already one past the largest value.
    if (v < -2147483648.f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}
int32_t IntRange::Get() const {
    // With min 0 and max 3 this draws 0, 1 or 2, although Clamp and the inclusive test accept 3.
    return Engine::Random::Range(min, max);
}
int32_t IntRange::Clamp(int32_t val) const {
    return ClampScalar(val, min, max);
}
void IntRange::ClampInPlace(int32_t& val) const {
    val = Clamp(val);
}
bool IntRange::IsInRangeExclusive(int32_t val) const {
    return min < val && val < max;
}
bool IntRange::IsInRangeInclusive(int32_t val) const {
    return min <= val && val <= max;
}

// Vector2Range

Engine::Vec2 Vector2Range::Get(float time) const {
    // Both components share one time, so the result moves along the straight line from min to max.
    return {Lerp(min.x, max.x, time), Lerp(min.y, max.y, time)};
}
Engine::Vec2 Vector2Range::Get() const {
    // Each component has its own draw, so the point can fall anywhere in the rectangle, not just
    // on the line that Get(time) follows.
    const float x = Engine::Random::Range(min.x, max.x); // drawn in the order x, y
    const float y = Engine::Random::Range(min.y, max.y);
    return {x, y};
}
Engine::Vec2 Vector2Range::Clamp(Engine::Vec2 val) const {
    return ClampVector<2>(val, min, max);
}
void Vector2Range::ClampInPlace(Engine::Vec2& val) const {
    val = Clamp(val);
}
bool Vector2Range::IsInRangeExclusive(Engine::Vec2 val) const {
    return AllBetween<2>(val, min, max, false);
}
bool Vector2Range::IsInRangeInclusive(Engine::Vec2 val) const {
    return AllBetween<2>(val, min, max, true);
}

// Vector3Range

Engine::Vec3 Vector3Range::Get(float time) const {
    return {Lerp(min.x, max.x, time), Lerp(min.y, max.y, time), Lerp(min.z, max.z, time)};
}
Engine::Vec3 Vector3Range::Get() const {
    // Three separate draws spread the point through the whole box; changing their order would give
    // different vectors for the same random sequence.
    const float x = Engine::Random::Range(min.x, max.x); // drawn in the order x, y, z
    const float y = Engine::Random::Range(min.y, max.y);
    const float z = Engine::Random::Range(min.z, max.z);
    return {x, y, z};
}
Engine::Vec3 Vector3Range::Clamp(Engine::Vec3 val) const {
    return ClampVector<3>(val, min, max);
}
void Vector3Range::ClampInPlace(Engine::Vec3& val) const {
    val = Clamp(val);
}
bool Vector3Range::IsInRangeExclusive(Engine::Vec3 val) const {
    return AllBetween<3>(val, min, max, false);
}
bool Vector3Range::IsInRangeInclusive(Engine::Vec3 val) const {
    return AllBetween<3>(val, min, max, true);
}

// Saved as {"min": ..., "max": ...}; a missing end keeps its zero.

void to_json(nlohmann::json& j, const FloatRange& r) {
    // The json library turns a list of pairs that each start with a string into an object, so this
    // yields the two keys and not nested arrays.
    j = {{"min", r.min}, {"max", r.max}};
}
void from_json(const nlohmann::json& j, FloatRange& r) {
    // An absent key overwrites the end with zero, whatever r held before. A value of the wrong
    // type, or a j that is not an object, throws.
    r.min = j.value("min", 0.f);
    r.max = j.value("max", 0.f);
}
void to_json(nlohmann::json& j, const IntRange& r) {
    j = {{"min", r.min}, {"max", r.max}};
}
void from_json(const nlohmann::json& j, IntRange& r) {
    // The type of the default selects the type read, so int32_t{0} makes the library convert to
    // int32_t; a stored 2.7 is read as 2.
    r.min = j.value("min", int32_t{0});
    r.max = j.value("max", int32_t{0});
}
void to_json(nlohmann::json& j, const Vector2Range& r) {
    j = {{"min", VectorToJson<2>(r.min)}, {"max", VectorToJson<2>(r.max)}};
}
void from_json(const nlohmann::json& j, Vector2Range& r) {
    // Only an absent key gives zero; a key that is present but null or of the wrong length throws
    // in VectorFromJson. Unlike value() in the scalar ranges, contains() is simply false for a j
    // that is not an object, so both ends then become zero without an error.
    r.min = j.contains("min") ? VectorFromJson<2>(j.at("min")) : Engine::Vec2(0.f);
    r.max = j.contains("max") ? VectorFromJson<2>(j.at("max")) : Engine::Vec2(0.f);
}
void to_json(nlohmann::json& j, const Vector3Range& r) {
    j = {{"min", VectorToJson<3>(r.min)}, {"max", VectorToJson<3>(r.max)}};
}
void from_json(const nlohmann::json& j, Vector3Range& r) {
    // Expects three numbers per end, so an end saved by a Vector2Range is refused here and not
    // padded with a zero z.
    r.min = j.contains("min") ? VectorFromJson<3>(j.at("min")) : Engine::Vec3(0.f);
    r.max = j.contains("max") ? VectorFromJson<3>(j.at("max")) : Engine::Vec3(0.f);
}

} // namespace Toolkit
