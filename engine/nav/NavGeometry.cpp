/*
 * Works out the ground footprint of turned boxes and a content hash over all floors and obstacles.
 * Corners does the turning and FootprintBounds builds on it, while NavGeometry::Hash chains the
 * boxes through NavBox::Hash, so their order matters.
 */
#include "engine/nav/NavGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {

constexpr uint64_t FnvOffset = 1469598103934665603ull;
constexpr uint64_t FnvPrime = 1099511628211ull;

void HashBytes(uint64_t& h, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= bytes[i];
        h *= FnvPrime;
    }
}

void HashFloat(uint64_t& h, float v) {
    if (v == 0.f) v = 0.f; // -0 and +0 are the same geometry
    HashBytes(h, &v, sizeof v);
}

} // namespace

uint64_t NavBox::Hash(uint64_t h) const {
    HashFloat(h, center.x);
    HashFloat(h, center.y);
    HashFloat(h, center.z);
    HashFloat(h, size.x);
    HashFloat(h, size.y);
    HashFloat(h, size.z);
    HashFloat(h, yawDegrees);
    return h;
}

void NavBox::Corners(Vec2 out[4]) const {
    const float yaw = glm::radians(yawDegrees);
    const float c = std::cos(yaw), s = std::sin(yaw);
    // Taking the absolute size keeps the corner order the same for a negative size.
    const float hx = std::abs(size.x) * 0.5f, hz = std::abs(size.z) * 0.5f;
    const Vec2 local[4] = {{-hx, -hz}, {hx, -hz}, {hx, hz}, {-hx, hz}};
    for (int i = 0; i < 4; ++i) {
        // Same turn as a rotation about +y: local +z goes to (sin, cos).
        out[i] = {center.x + local[i].x * c + local[i].y * s, center.z - local[i].x * s + local[i].y * c};
    }
}

// Turns the forward axis and measures its heading on the ground, so pitch and roll are not kept;
// forward along +x gives atan2(1, 0), or 90 degrees.
float NavBox::YawOf(const Quat& rotation) {
    const Vec3 forward = rotation * Vec3(0.f, 0.f, 1.f);
    // Facing straight up or down has no turn about y.
    return std::abs(forward.x) + std::abs(forward.z) > 1e-6f ? glm::degrees(std::atan2(forward.x, forward.z))
                                                             : 0.f;
}

void NavBox::FootprintBounds(Vec2& min, Vec2& max) const {
    Vec2 corners[4];
    Corners(corners);
    min = max = corners[0];
    for (int i = 1; i < 4; ++i) {
        min = glm::min(min, corners[i]);
        max = glm::max(max, corners[i]);
    }
}

uint64_t NavGeometry::Hash() const {
    uint64_t h = FnvOffset;
    // The counts go in first, so moving a box from the end of floors to the start of obstacles
    // changes the hash.
    const uint64_t counts[2] = {floors.size(), obstacles.size()};
    HashBytes(h, counts, sizeof counts);
    for (const NavBox& b : floors)
        h = b.Hash(h);
    for (const NavBox& b : obstacles)
        h = b.Hash(h);
    return h;
}

} // namespace Engine
