/*
 * Draws every number from one shared generator that starts from a fixed seed, so within one build
 * the same calls in the same order repeat their results. The draw count goes up once per Range or
 * Value call, however many steps the generator takes.
 */
#include "engine/core/Random.h"

namespace Engine {

namespace {
uint64_t g_draws = 0;
}

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 gen(0x5eed);
    return gen;
}

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
    g_draws = 0;
}

uint64_t Random::DrawCount() { return g_draws; }

int Random::Range(int minInclusive, int maxExclusive) {
    ++g_draws;
    if (maxExclusive <= minInclusive) {
        Generator()(); // keep the stream position independent of the bounds
        return minInclusive;
    }
    // Widened first, because the span can exceed an int: -2000000000 to 2000000000 is 4000000000.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    std::uniform_int_distribution<uint64_t> d(0, span - 1);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + static_cast<int64_t>(d(Generator())));
}

float Random::Value() {
    ++g_draws;
    // 24 random bits over [0, 2^24] so both ends can occur.
    const uint64_t bits = Generator()() % ((1u << 24) + 1);
    return static_cast<float>(bits) / static_cast<float>(1u << 24);
}

float Random::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    return minInclusive + (maxInclusive - minInclusive) * t;
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f));
        // Points of the cube outside the sphere are thrown away, which keeps the spread even; each
        // try costs three draws.
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.f) return p;
    }
}

} // namespace Engine
