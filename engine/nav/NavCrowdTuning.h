#pragma once
// The steering settings of the scene's crowd (see NavCrowdSettings.h), set in data. Applied when it is
// enabled and whenever Apply() is called after a change; a scene without one keeps the defaults.
#include "engine/nav/NavCrowdSettings.h"
#include "engine/scene/Component.h"

namespace Engine {

template <class C> class Fields;

class NavCrowdTuning : public Component {
public:
    static void Reflect(Fields<NavCrowdTuning>& f);
    float neighbourRange = NavCrowdSettings{}.neighbourRange;
    float pathOptimizationRange = NavCrowdSettings{}.pathOptimizationRange;
    float pathOptimizationInterval = NavCrowdSettings{}.pathOptimizationInterval;
    bool topologyOptimization = NavCrowdSettings{}.topologyOptimization;
    int avoidanceDivs = NavCrowdSettings{}.avoidanceDivs;
    int avoidanceRings = NavCrowdSettings{}.avoidanceRings;
    int avoidanceDepth = NavCrowdSettings{}.avoidanceDepth;
    float avoidanceVelocityBias = NavCrowdSettings{}.avoidanceVelocityBias;
    float stepInterval = NavCrowdSettings{}.stepInterval;

    NavCrowdSettings Settings() const;
    void Apply();
    void OnEnable() override { Apply(); }
};

} // namespace Engine
