#pragma once
// Direction, facing and ring helpers on the ground plane (y up, ground in x-z).
#include <vector>

#include "engine/core/Math.h"

namespace Toolkit {

class MathUtils {
public:
    // Unit vector from start to target (y dropped when flatY); zero when the points (nearly) coincide.
    static Engine::Vec3 GetDirection(Engine::Vec3 target, Engine::Vec3 start, bool flatY);
    // Rotation facing from start to target with the world up; identity when there is no direction.
    static Engine::Quat LookAt(Engine::Vec3 target, Engine::Vec3 start, bool flatY);
    // step * initialAmount points on a horizontal ring of radius 2 * step * radius around startPosition,
    // the first at angle -45 degrees, each next one further clockwise seen from above (negative angle);
    // empty when that count is below 1.
    static std::vector<Engine::Vec3> GetCircularPositions(Engine::Vec3 startPosition, int initialAmount,
                                                          float radius, int step);
};

} // namespace Toolkit
