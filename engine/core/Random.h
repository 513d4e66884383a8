#pragma once
// The one shared random source. Integer ranges exclude the upper bound (and give the lower bound when
// both are equal); float ranges include both bounds. Seeding makes a headless run reproducible.
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace Engine {

class Random {
public:
    static void Seed(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float Value(); // 0..1, both included
    static glm::vec3 InsideUnitSphere();
    // Number of draws made since the last seed; lets tests see that an operation drew nothing.
    static uint64_t DrawCount();

private:
    static std::mt19937_64& Generator();
};

} // namespace Engine
