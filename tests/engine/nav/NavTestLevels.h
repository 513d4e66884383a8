#pragma once
// Small level shapes shared by the navigation tests.
#include "engine/nav/NavGeometry.h"

namespace NavTest {

using Engine::NavBox;
using Engine::NavGeometry;
using Engine::Vec3;

// A floor plane with its walked surface at height y.
inline NavBox Floor(float cx, float cz, float sx, float sz, float y = 0.f) {
    return {{cx, y, cz}, {sx, 0.f, sz}};
}

// An obstacle standing on the floor (bottom at y = 0 unless given).
inline NavBox Block(float cx, float cz, float sx, float sz, float yaw = 0.f, float height = 1.f,
                    float bottom = 0.f) {
    return {{cx, bottom + height * 0.5f, cz}, {sx, height, sz}, yaw};
}

// A 20 m x 20 m floor centred on the origin; with `wall`, a 0.4 m wall along x = 0 cuts it in two.
inline NavGeometry Hall(bool wall) {
    NavGeometry g;
    g.floors.push_back(Floor(0, 0, 20, 20));
    if (wall) g.obstacles.push_back(Block(0, 0, 0.4f, 22));
    return g;
}

} // namespace NavTest
