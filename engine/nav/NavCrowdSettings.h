#pragma once
// Steering quality of a NavCrowd against its cost. The defaults are the crowd's long-standing behaviour;
// a scene tunes them through its NavGraph.
//   neighbourRange           other agents within this many agent radii are steered around
//   pathOptimizationRange    how far ahead (agent radii) a path is shortened by a visibility test
//   pathOptimizationInterval seconds between those tests per agent (0: every frame); each is a raycast
//   topologyOptimization     re-plan the path's first polygons now and then (Detour: every 0.5 s, one
//                            agent a frame) so agents pushed aside find a shorter way back
//   avoidanceDivs/Rings/Depth the adaptive velocity sampling of obstacle avoidance: per agent and step
//                            depth * (divs * rings + 1) candidate velocities, each tested against every
//                            neighbour; an even number of divisions is taken up to the next odd one
//   avoidanceVelocityBias    0..1, how much sampling centres on the desired velocity
//   stepInterval             seconds of game time between two steering steps (0: one every Update). In
//                            the frames between, agents glide on at the velocity of the last step, so
//                            they move smoothly every frame while the steering runs at 1 / stepInterval
namespace Engine {

struct NavCrowdSettings {
    float neighbourRange = 12.f;
    float pathOptimizationRange = 30.f;
    float pathOptimizationInterval = 0.f;
    bool topologyOptimization = true;
    int avoidanceDivs = 5;
    int avoidanceRings = 2;
    int avoidanceDepth = 2;
    float avoidanceVelocityBias = 0.5f;
    float stepInterval = 0.f;
    bool operator==(const NavCrowdSettings&) const = default;
};

} // namespace Engine
