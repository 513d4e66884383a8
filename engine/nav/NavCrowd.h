#pragma once
// Walking agents on a NavMesh, steered by DetourCrowd.
//
// Contents
//   NavAgentParams   speed, acceleration, radius, height, arrival distance
//   NavAgentId       a handle with a generation, so a removed agent's handle is detected as stale
//   NavCrowd         add / remove, enable / disable, destination, reached-destination, Update(dt)
//
// Time is whatever the caller passes to Update; the crowd never reads a clock. With a step interval
// (NavCrowdSettings::stepInterval) Detour steers once per interval, with the time gathered since the last
// step, and agents glide on at their last velocity in the Updates between.
//
// Reached destination is true only when the agent is enabled and placed on the mesh, its planned path is
// complete (it ends in the polygon of the destination, not a partial path towards it), and the agent
// stands within endReachedDistance of the destination as it was set (horizontally; and within the agent's
// height vertically). A destination off the mesh or in a region the agent cannot get to therefore never
// counts as reached, however close the agent gets. Destinations beyond the mesh's query half extents are
// not walked to at all.
//
// A disabled agent is off the crowd: Update never moves it and its position stays exactly as set. Enabling
// puts it on the mesh at the nearest point to the position given.
//
// When the mesh changes (NavMesh::Version), the next call re-places every enabled agent at its position
// and re-plans its path to its destination; agents whose position is off the mesh wait, unmoved, until a
// rescan covers them.
//
// Costs: Update is one dtCrowd::update plus a constant amount per agent (bench/nav sets it beside a bare
// dtCrowd step, docs/performance.md). Re-planning after a rescan costs three nearest-polygon queries per
// agent. The crowd's capacity doubles when it fills (all agents re-placed). The mesh must outlive the crowd.
#include <cstdint>
#include <memory>
#include <vector>

#include <DetourNavMesh.h>

#include "engine/core/Math.h"
#include "engine/nav/NavCrowdSettings.h"

class dtCrowd;

namespace Engine {

class NavMesh;

struct NavAgentParams {
    float speed = 3.5f;       // metres per second
    float acceleration = 8.f; // metres per second squared
    float radius = 0.2f;      // for avoidance between agents; the mesh itself is eroded by its own radius
    float height = 1.8f;
    float endReachedDistance = 0.2f;
    float separationWeight = 2.f;
    bool avoidOthers = true; // steer around other agents (DetourCrowd obstacle avoidance and separation)
    bool operator==(const NavAgentParams&) const = default;
};

struct NavAgentId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    bool operator==(const NavAgentId&) const = default;
};

class NavCrowd {
public:
    // Agents with a larger radius are clamped to maxAgentRadius (with a warning).
    explicit NavCrowd(NavMesh& mesh, float maxAgentRadius = 1.f, int initialCapacity = 64,
                      const NavCrowdSettings& settings = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Adds an enabled agent at the nearest mesh point to `position` (or unplaced there when off the mesh).
    NavAgentId AddAgent(const Vec3& position, const NavAgentParams& params = {});
    void RemoveAgent(NavAgentId id);
    // False for a removed agent or a default handle.
    bool Contains(NavAgentId id) const;
    int AgentCount() const { return _liveCount; }

    // New steering settings take effect at once for every agent (the crowd is rebuilt, agents keep their
    // positions, speeds and destinations).
    void SetSettings(const NavCrowdSettings& settings);
    const NavCrowdSettings& Settings() const { return _settings; }

    void SetParams(NavAgentId id, const NavAgentParams& params);
    const NavAgentParams& Params(NavAgentId id) const;

    // Puts the agent on the mesh at the nearest point to `position` and resumes its destination.
    void Enable(NavAgentId id, const Vec3& position);
    // Takes the agent off the crowd where it stands; it keeps its position and destination.
    void Disable(NavAgentId id);
    bool IsEnabled(NavAgentId id) const;
    // Enabled and standing on a mesh polygon.
    bool IsOnMesh(NavAgentId id) const;
    // Moves the agent: an enabled one onto the mesh near `position`, a disabled one exactly there.
    void Warp(NavAgentId id, const Vec3& position);

    // Sets the destination; setting the same point again leaves the current path alone.
    void SetDestination(NavAgentId id, const Vec3& destination);
    void ClearDestination(NavAgentId id);
    bool HasDestination(NavAgentId id) const;
    Vec3 Destination(NavAgentId id) const;
    // See the header comment; recomputed by Update, and false right after a destination, enable or warp.
    bool ReachedDestination(NavAgentId id) const;

    Vec3 Position(NavAgentId id) const;
    Vec3 Velocity(NavAgentId id) const;

    // Advances every enabled agent by dt seconds (a steering step, or a glide between steps); re-plans
    // first when the mesh has changed.
    void Update(float dt);
    // Re-places and re-plans every agent now (Update does this on its own after a mesh change).
    void Replan();

    // The underlying crowd and an agent's index in it (-1 when not on it), for tools and benchmarks.
    dtCrowd* Detour() const { return _crowd.get(); }
    int CrowdIndex(NavAgentId id) const;

private:
    struct Agent {
        uint32_t generation = 0;
        bool live = false;
        bool enabled = true;
        int crowdIndex = -1;
        NavAgentParams params;
        Vec3 position{0.f};
        Vec3 velocity{0.f};
        bool hasDestination = false;
        Vec3 destination{0.f};
        dtPolyRef destinationRef = 0;
        bool reached = false;
        float sinceOptimized = 0.f; // seconds since the last path visibility test
    };
    struct CrowdDeleter {
        void operator()(dtCrowd* p) const;
    };

    Agent* Find(NavAgentId id);
    const Agent* Find(NavAgentId id) const;
    void SyncWithMesh();
    bool CreateCrowd(int capacity);
    void Place(Agent& agent);
    void Unplace(Agent& agent);
    void RequestDestination(Agent& agent);
    void ScheduleOptimizations(float dt);
    void Glide(float dt);
    bool ComputeReached(const Agent& agent) const;

    NavMesh& _mesh;
    float _maxAgentRadius;
    int _capacity = 0;
    int _placedCount = 0;
    int _liveCount = 0;
    uint64_t _meshVersion = 0;
    float _sinceStep = 0.f; // seconds gathered for the next steering step
    NavCrowdSettings _settings;
    std::unique_ptr<dtCrowd, CrowdDeleter> _crowd;
    std::vector<Agent> _agents;
    std::vector<uint32_t> _freeSlots;
};

} // namespace Engine
