/*
 * Turns pairs of points into unit directions and facing rotations, the rotation being built on the
 * direction, and spaces points evenly on a ring; each call works from its arguments alone.
 */
#include "toolkit/ranges/MathUtils.h"

#include <cmath>

namespace Toolkit {

Engine::Vec3 MathUtils::GetDirection(Engine::Vec3 target, Engine::Vec3 start, bool flatY) {
    Engine::Vec3 d = target - start;
    // Dropped before normalising, so a flat direction still has length 1.
    if (flatY) d.y = 0.f;
    return Engine::Math::Normalize(d);
}

Engine::Quat MathUtils::LookAt(Engine::Vec3 target, Engine::Vec3 start, bool flatY) {
    return Engine::Math::LookRotation(GetDirection(target, start, flatY), Engine::Math::Up());
}

std::vector<Engine::Vec3> MathUtils::GetCircularPositions(Engine::Vec3 startPosition, int initialAmount,
                                                          float radius, int step) {
    std::vector<Engine::Vec3> points;
    // Multiplied in 64 bits, so the product of two ints cannot overflow before it is tested.
    const long long count = static_cast<long long>(step) * initialAmount;
    if (count < 1) return points;
    const int n = static_cast<int>(count);
    const float ringRadius = 2.f * static_cast<float>(step) * radius;
    const float angleStep = 6.2831855f / static_cast<float>(n);
    points.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const float a = -static_cast<float>(k) * angleStep;
        // The look direction along the ring plus its right-hand axis points 45 degrees behind it.
        const Engine::Vec3 forward(std::cos(a), 0.f, std::sin(a));
        const Engine::Vec3 right(std::sin(a), 0.f, -std::cos(a));
        // Step 1, amount 4 and radius 1 put the first point at about (1.41, 0, -1.41) from the
        // centre.
        points.push_back(startPosition + ringRadius * Engine::Math::Normalize(forward + right));
    }
    return points;
}

} // namespace Toolkit
