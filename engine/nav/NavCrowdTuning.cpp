/*
 * Copies the component's tuning fields into a NavCrowdSettings and hands it to the scene's
 * NavSystem for the crowd to use.
 */
#include "engine/nav/NavCrowdTuning.h"

#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"

namespace Engine {

// A field added to NavCrowdSettings must be copied here too, or it stays at its default.
NavCrowdSettings NavCrowdTuning::Settings() const {
    NavCrowdSettings s;
    s.neighbourRange = neighbourRange;
    s.pathOptimizationRange = pathOptimizationRange;
    s.pathOptimizationInterval = pathOptimizationInterval;
    s.topologyOptimization = topologyOptimization;
    s.avoidanceDivs = avoidanceDivs;
    s.avoidanceRings = avoidanceRings;
    s.avoidanceDepth = avoidanceDepth;
    s.avoidanceVelocityBias = avoidanceVelocityBias;
    s.stepInterval = stepInterval;
    return s;
}

void NavCrowdTuning::Apply() {
    GetScene().System<NavSystem>().SetCrowdSettings(Settings());
}

} // namespace Engine
