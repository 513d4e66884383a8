#pragma once
// The walkable input of a navigation mesh: floor rectangles whose top face is walked on, and obstacle
// boxes that cut holes into them. Boxes turn about the y axis only (x right, y up, z forward).
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace Engine {

struct NavBox {
    Vec3 center{0.f};
    Vec3 size{1.f};
    // Turn about +y in degrees; +90 turns the box's local forward (+z) onto +x.
    float yawDegrees = 0.f;

    // The four footprint corners on the xz plane, in order around the box.
    void Corners(Vec2 out[4]) const;
    // Axis-aligned footprint bounds on the xz plane.
    void FootprintBounds(Vec2& min, Vec2& max) const;
    float Bottom() const { return center.y - size.y * 0.5f; }
    float Top() const { return center.y + size.y * 0.5f; }
    // The turn about y of a rotation (of its forward axis), in degrees.
    static float YawOf(const Quat& rotation);
    // Folds this box into a running content hash.
    uint64_t Hash(uint64_t seed) const;
};

struct NavGeometry {
    // Walkable floors; the walked surface is each box's top face (a zero-height box is a plane).
    std::vector<NavBox> floors;
    // Anything an agent may not stand in: an obstacle blocks the floor below it when its bottom is lower
    // than the agent's height above that floor and its top is more than the agent's climb above it.
    std::vector<NavBox> obstacles;

    void Clear() {
        floors.clear();
        obstacles.clear();
    }
    // A content hash; equal geometry (in the same order) gives the same value.
    uint64_t Hash() const;
};

} // namespace Engine
