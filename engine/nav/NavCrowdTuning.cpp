/*
 * Binds the crowd's steering values to data and hands them to the scene's NavSystem as one
 * NavCrowdSettings. No field here registers a change callback, so an edit reaches the crowd only
 * when Apply runs and passes on the whole set.
 */
#include "engine/nav/NavCrowdTuning.h"

#include "engine/data/FieldRegistry.h"
#include "engine/nav/NavSystem.h"
#include "engine/scene/Scene.h"

namespace Engine {

void NavCrowdTuning::Reflect(Fields<NavCrowdTuning>& f) {
    f.Field("neighbourRange", &NavCrowdTuning::neighbourRange);
    f.Field("pathOptimizationRange", &NavCrowdTuning::pathOptimizationRange);
    f.Field("pathOptimizationInterval", &NavCrowdTuning::pathOptimizationInterval);
    f.Field("topologyOptimization", &NavCrowdTuning::topologyOptimization);
    f.Field("avoidanceDivs", &NavCrowdTuning::avoidanceDivs);
    f.Field("avoidanceRings", &NavCrowdTuning::avoidanceRings);
    f.Field("avoidanceDepth", &NavCrowdTuning::avoidanceDepth);
    f.Field("avoidanceVelocityBias", &NavCrowdTuning::avoidanceVelocityBias).Range(0, 1);
    f.Field("stepInterval", &NavCrowdTuning::stepInterval).Min(0);
}

// A setting added to NavCrowdSettings needs its line here as well as in Reflect; left out here, it
// would reach the crowd at its default whatever the data says.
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
