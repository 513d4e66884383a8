/*
 * Keeps a table of walking agents and mirrors those that are enabled and on the mesh into a
 * dtCrowd, which does the steering. Place puts an agent into the crowd and then requests its path,
 * Unplace takes it out, and SetParams, Enable, Warp and Replan combine the two. Update steps
 * Detour and copies position and velocity back into the table, which is what Position, Velocity
 * and ReachedDestination read. AddAgent, Enable, Warp, SetDestination and Update call SyncWithMesh
 * first, so polygon references from before a mesh change are replaced before they are used.
 */
#include "engine/nav/NavCrowd.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/nav/NavMesh.h"

namespace Engine {

namespace {

// Below this (squared metres) a new destination counts as the same one, so a follower setting it every
// frame does not restart the path search.
constexpr float SameDestinationSqr = 1e-6f;

// Leaves y out; ComputeReached checks the height difference separately, with its own limit.
float HorizontalDistance(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

} // namespace

// Memory from dtAllocCrowd comes from Detour's allocator, so it has to go back through
// dtFreeCrowd; a plain delete would not match it.
void NavCrowd::CrowdDeleter::operator()(dtCrowd* p) const {
    dtFreeCrowd(p);
}

NavCrowd::NavCrowd(NavMesh& mesh, float maxAgentRadius, int initialCapacity, const NavCrowdSettings& settings)
    : _mesh(mesh), _maxAgentRadius(maxAgentRadius > 0.f ? maxAgentRadius : 1.f), _meshVersion(mesh.Version()),
      _settings(settings) {
    if (!CreateCrowd(std::max(initialCapacity, 1)))
        Log::Error("NavCrowd: the Detour crowd could not be created");
}

NavCrowd::~NavCrowd() = default;

// Builds a crowd of the given capacity with the current settings and moves the placed agents into
// it. Used for the first crowd, for growth in Place and for new settings, because a dtCrowd's
// capacity is fixed by init.
bool NavCrowd::CreateCrowd(int capacity) {
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd(dtAllocCrowd());
    // Nothing has been changed yet at this point, so a false return leaves the old crowd and its
    // agents working as before.
    if (!crowd || !_mesh.Detour() || !crowd->init(capacity, _maxAgentRadius, _mesh.Detour())) return false;
    dtObstacleAvoidanceParams avoidance = *crowd->getObstacleAvoidanceParams(0);
    // Detour's sample buffers hold at most 32 divisions and 4 rings. Its sampling pattern leaves one
    // candidate unset for an even number of divisions, steering by whatever was on the stack (runs stop
    // repeating), so an even number is taken up to the next odd one.
    avoidance.velBias = Math::Clamp01(_settings.avoidanceVelocityBias);
    // Clamping to 31 before setting the lowest bit keeps the result within range: 4 becomes 5, 30
    // becomes 31, and 31 stays.
    avoidance.adaptiveDivs = static_cast<unsigned char>(std::clamp(_settings.avoidanceDivs, 1, 31) | 1);
    avoidance.adaptiveRings = static_cast<unsigned char>(std::clamp(_settings.avoidanceRings, 1, 4));
    avoidance.adaptiveDepth = static_cast<unsigned char>(std::clamp(_settings.avoidanceDepth, 1, 8));
    crowd->setObstacleAvoidanceParams(0, &avoidance);
    // The crowd plans with its own filter, so it needs the mesh filter's include flags to accept
    // the same kinds of polygon.
    crowd->getEditableFilter(0)->setIncludeFlags(_mesh.Filter().getIncludeFlags());

    // Move every placed agent over to the new crowd.
    std::vector<Agent*> placed;
    for (Agent& a : _agents) {
        if (!a.live || a.crowdIndex < 0) continue;
        if (const dtCrowdAgent* ag = _crowd->getAgent(a.crowdIndex)) {
            a.position = {ag->npos[0], ag->npos[1], ag->npos[2]};
            a.velocity = {ag->vel[0], ag->vel[1], ag->vel[2]};
        }
        // No removeAgent is needed, as the old crowd is freed whole by the assignment below. The
        // agents are only gathered here, since Place must add them to the new crowd.
        a.crowdIndex = -1;
        placed.push_back(&a);
    }
    _crowd = std::move(crowd);
    _capacity = capacity;
    // Starts from zero because Place counts each agent again. At most _capacity agents were placed
    // before, so these calls cannot trigger another growth.
    _placedCount = 0;
    for (Agent* a : placed)
        Place(*a);
    return true;
}

// Resolves a handle to its slot, or null when stale. RemoveAgent raises the slot's generation, so
// after slot 3 is freed at generation 0 the handle {3, 0} no longer matches, even once the slot is
// reused. The pointer is into _agents and does not survive AddAgent growing the vector.
NavCrowd::Agent* NavCrowd::Find(NavAgentId id) {
    if (id.index >= _agents.size()) return nullptr;
    Agent& a = _agents[id.index];
    return a.live && a.generation == id.generation ? &a : nullptr;
}

const NavCrowd::Agent* NavCrowd::Find(NavAgentId id) const {
    return const_cast<NavCrowd*>(this)->Find(id);
}

void NavCrowd::SyncWithMesh() {
    if (_mesh.Version() != _meshVersion) Replan();
}

NavAgentId NavCrowd::AddAgent(const Vec3& position, const NavAgentParams& params) {
    SyncWithMesh();
    uint32_t index;
    if (!_freeSlots.empty()) {
        index = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(_agents.size());
        _agents.emplace_back();
    }
    Agent& a = _agents[index];
    // The generation must outlive the reset below; starting again at 0 would make old handles to
    // this slot valid.
    const uint32_t generation = a.generation;
    a = Agent{};
    a.generation = generation;
    a.live = true;
    a.enabled = true;
    // Spread the agents' visibility tests over the interval instead of all in one frame.
    a.sinceOptimized =
        std::fmod(static_cast<float>(index) * 0.618034f, 1.f) * _settings.pathOptimizationInterval;
    a.params = params;
    a.position = position;
    ++_liveCount;
    Place(a);
    return {index, generation};
}

void NavCrowd::RemoveAgent(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    Unplace(*a);
    a->live = false;
    ++a->generation;
    --_liveCount;
    _freeSlots.push_back(id.index);
}

bool NavCrowd::Contains(NavAgentId id) const {
    return Find(id) != nullptr;
}

// Puts the agent into the crowd at the mesh point nearest its position. When that is not possible
// it stays live with crowdIndex -1 and keeps its position, and a later Replan, Enable or Warp
// tries again.
void NavCrowd::Place(Agent& a) {
    a.crowdIndex = -1;
    a.reached = false;
    if (!a.enabled || !_crowd) return;
    Vec3 nearest(0.f);
    if (!_mesh.FindNearestPoly(a.position, &nearest)) return; // off the mesh: waits for a rescan
    // A full crowd is replaced by one twice the size, for example 64 to 128. This agent's
    // crowdIndex is already -1, so CreateCrowd does not place it and it is added exactly once,
    // below.
    if (_placedCount >= _capacity && !CreateCrowd(_capacity * 2)) {
        Log::Error("NavCrowd: could not grow the crowd beyond " + std::to_string(_capacity) + " agents");
        return;
    }
    dtCrowdAgentParams p{};
    p.radius = a.params.radius;
    if (p.radius > _maxAgentRadius) {
        Log::Warning("NavCrowd: agent radius " + std::to_string(p.radius) + " is larger than the crowd's " +
                     std::to_string(_maxAgentRadius) + "; clamped");
        // Only Detour's copy is clamped; a.params keeps the radius as set, and Params returns
        // that.
        p.radius = _maxAgentRadius;
    }
    p.height = a.params.height;
    p.maxAcceleration = a.params.acceleration;
    p.maxSpeed = a.params.speed;
    // Both ranges are counted in radii: with the defaults 0.2 * 12 = 2.4 m here and 0.2 * 30 = 6 m
    // below. The 0.1 m floor keeps a tiny or zero radius from shrinking them to nothing.
    p.collisionQueryRange = std::max(p.radius, 0.1f) * std::max(_settings.neighbourRange, 1.f);
    p.pathOptimizationRange = std::max(p.radius, 0.1f) * std::max(_settings.pathOptimizationRange, 1.f);
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS;
    if (_settings.topologyOptimization) p.updateFlags |= DT_CROWD_OPTIMIZE_TOPO;
    if (a.params.avoidOthers) p.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.separationWeight = a.params.separationWeight;
    const float pos[3] = {nearest.x, nearest.y, nearest.z};
    const int idx = _crowd->addAgent(pos, &p);
    if (idx < 0) {
        Log::Error("NavCrowd: the Detour crowd refused an agent");
        return;
    }
    dtCrowdAgent* ag = _crowd->getEditableAgent(idx);
    if (ag->state == DT_CROWDAGENT_STATE_INVALID) { // Detour found no polygon after all
        _crowd->removeAgent(idx);
        return;
    }
    // Keep walking at the same speed through a re-plan.
    ag->vel[0] = a.velocity.x;
    ag->vel[1] = a.velocity.y;
    ag->vel[2] = a.velocity.z;
    a.position = {ag->npos[0], ag->npos[1], ag->npos[2]};
    a.crowdIndex = idx;
    ++_placedCount;
    // Has to come after crowdIndex is set, since RequestDestination gives up on an agent without
    // one.
    RequestDestination(a);
}

// Leaves velocity alone, so an Unplace and Place pair carries the speed over; callers that want a
// standing start, such as Warp, clear it themselves.
void NavCrowd::Unplace(Agent& a) {
    a.reached = false;
    if (a.crowdIndex < 0) return;
    // position and velocity are up to date: copied from Detour after each step, glided in between.
    _crowd->removeAgent(a.crowdIndex);
    a.crowdIndex = -1;
    --_placedCount;
}

// Hands the stored destination to Detour and remembers its polygon in destinationRef, which
// ComputeReached compares with the planned path. A ref of 0 means there is nothing to reach, so
// the agent stands and never reports arrival.
void NavCrowd::RequestDestination(Agent& a) {
    a.reached = false;
    a.destinationRef = 0;
    if (a.crowdIndex < 0) return;
    if (!a.hasDestination) {
        _crowd->resetMoveTarget(a.crowdIndex);
        return;
    }
    Vec3 nearest(0.f);
    a.destinationRef = _mesh.FindNearestPoly(a.destination, &nearest);
    if (!a.destinationRef) { // too far from the mesh to walk towards: stand still
        _crowd->resetMoveTarget(a.crowdIndex);
        return;
    }
    const float pos[3] = {nearest.x, nearest.y, nearest.z};
    if (!_crowd->requestMoveTarget(a.crowdIndex, a.destinationRef, pos)) {
        Log::Error("NavCrowd: the Detour crowd refused a move request");
        a.destinationRef = 0;
    }
}

void NavCrowd::SetParams(NavAgentId id, const NavAgentParams& params) {
    Agent* a = Find(id);
    if (!a) return;
    a->params = params;
    if (a->crowdIndex < 0) return;
    // Re-placing applies every parameter the same way AddAgent does.
    Unplace(*a);
    Place(*a);
}

// A stale handle gets the shared defaults. Otherwise the reference points into _agents, so copy it
// if agents may be added while it is held.
const NavAgentParams& NavCrowd::Params(NavAgentId id) const {
    static const NavAgentParams defaults;
    const Agent* a = Find(id);
    return a ? a->params : defaults;
}

void NavCrowd::Enable(NavAgentId id, const Vec3& position) {
    SyncWithMesh();
    Agent* a = Find(id);
    if (!a) return;
    Unplace(*a);
    a->enabled = true;
    a->position = position;
    a->velocity = Vec3(0.f);
    Place(*a);
}

void NavCrowd::Disable(NavAgentId id) {
    Agent* a = Find(id);
    if (!a || !a->enabled) return;
    Unplace(*a);
    a->enabled = false;
    a->velocity = Vec3(0.f);
}

bool NavCrowd::IsEnabled(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->enabled;
}

bool NavCrowd::IsOnMesh(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->crowdIndex >= 0;
}

void NavCrowd::Warp(NavAgentId id, const Vec3& position) {
    SyncWithMesh();
    Agent* a = Find(id);
    if (!a) return;
    Unplace(*a);
    a->position = position;
    a->velocity = Vec3(0.f);
    Place(*a);
}

void NavCrowd::SetDestination(NavAgentId id, const Vec3& destination) {
    SyncWithMesh();
    Agent* a = Find(id);
    if (!a) return;
    if (a->hasDestination) {
        // Compared with the last accepted point, about 1 mm apart at most: a 0.5 mm move gives
        // 2.5e-7 and is ignored, 2 mm gives 4e-6 and plans anew. Slow drift adds up until it
        // passes the limit. An ignored call also leaves the reached flag as it is.
        const Vec3 d = destination - a->destination;
        if (glm::dot(d, d) < SameDestinationSqr) return;
    }
    a->hasDestination = true;
    a->destination = destination;
    RequestDestination(*a);
}

void NavCrowd::ClearDestination(NavAgentId id) {
    Agent* a = Find(id);
    if (!a) return;
    // The old point stays stored, but with this flag off SetDestination skips its comparison and
    // accepts even the same point as new.
    a->hasDestination = false;
    RequestDestination(*a);
}

bool NavCrowd::HasDestination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->hasDestination;
}

Vec3 NavCrowd::Destination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->destination : Vec3(0.f);
}

bool NavCrowd::ReachedDestination(NavAgentId id) const {
    const Agent* a = Find(id);
    return a && a->reached;
}

Vec3 NavCrowd::Position(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->position : Vec3(0.f);
}

Vec3 NavCrowd::Velocity(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->velocity : Vec3(0.f);
}

int NavCrowd::CrowdIndex(NavAgentId id) const {
    const Agent* a = Find(id);
    return a ? a->crowdIndex : -1;
}

bool NavCrowd::ComputeReached(const Agent& a) const {
    if (!a.enabled || a.crowdIndex < 0 || !a.hasDestination || !a.destinationRef) return false;
    const dtCrowdAgent* ag = _crowd->getAgent(a.crowdIndex);
    if (!ag || ag->state != DT_CROWDAGENT_STATE_WALKING) return false;
    // The path must be complete: planned, not partial, and ending in the destination's own polygon.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) return false;
    // Detour can move a target to another polygon when the original is no longer valid, so both
    // its target and the end of the corridor must still be the polygon that was asked for.
    if (ag->targetRef != a.destinationRef || ag->corridor.getLastPoly() != a.destinationRef) return false;
    // Measured against the destination as set, not its projection onto the mesh.
    return HorizontalDistance(a.position, a.destination) <= a.params.endReachedDistance &&
           std::abs(a.position.y - a.destination.y) <= a.params.height;
}

void NavCrowd::SetSettings(const NavCrowdSettings& settings) {
    if (settings == _settings) return;
    _settings = settings;
    if (!CreateCrowd(std::max(_capacity, 1))) Log::Error("NavCrowd: the Detour crowd could not be rebuilt");
}

// Turns Detour's visibility flag on only for agents whose interval has run out, just before the
// step that reads it. With an interval of 0 the flag stays on as Place set it.
void NavCrowd::ScheduleOptimizations(float dt) {
    const float interval = _settings.pathOptimizationInterval;
    if (interval <= 0.f) return;
    for (Agent& a : _agents) {
        if (!a.live || a.crowdIndex < 0) continue;
        dtCrowdAgent* ag = _crowd->getEditableAgent(a.crowdIndex);
        a.sinceOptimized += dt;
        const bool due = a.sinceOptimized >= interval;
        // Drops whole intervals and keeps the remainder, so the agents stay spread out: at 0.5 s,
        // 1.2 becomes 0.2.
        if (due) a.sinceOptimized -= interval * std::floor(a.sinceOptimized / interval);
        ag->params.updateFlags = due ? ag->params.updateFlags | DT_CROWD_OPTIMIZE_VIS
                                     : ag->params.updateFlags & ~DT_CROWD_OPTIMIZE_VIS;
    }
}

// Moves only the table's positions; Detour's agents stay where the last step left them, and the
// next step covers the whole gathered time and overwrites the glide.
void NavCrowd::Glide(float dt) {
    for (Agent& a : _agents) {
        if (!a.live || a.crowdIndex < 0) continue;
        a.position += a.velocity * dt;
        a.reached = ComputeReached(a);
    }
}

void NavCrowd::Update(float dt) {
    SyncWithMesh();
    if (!_crowd) return;
    _sinceStep += dt;
    // The slack lets frames that add up to the interval only in floating point still step on time.
    if (_sinceStep < _settings.stepInterval * 0.999f) {
        Glide(dt);
        return;
    }
    const float step = _sinceStep;
    _sinceStep = 0.f;
    ScheduleOptimizations(step);
    if (_placedCount > 0) _crowd->update(step, nullptr);
    for (Agent& a : _agents) {
        if (!a.live || a.crowdIndex < 0) continue;
        const dtCrowdAgent* ag = _crowd->getAgent(a.crowdIndex);
        a.position = {ag->npos[0], ag->npos[1], ag->npos[2]};
        a.velocity = {ag->vel[0], ag->vel[1], ag->vel[2]};
        a.reached = ComputeReached(a);
    }
}

void NavCrowd::Replan() {
    // Recorded even without a crowd, so SyncWithMesh stays quiet until the mesh changes again.
    _meshVersion = _mesh.Version();
    if (!_crowd) return;
    for (Agent& a : _agents)
        if (a.live) Unplace(a);
    // Runs after everyone is off, so the count starts at zero and the crowd grows only if more
    // agents than its capacity fit the new mesh. Agents that were waiting off the mesh get their
    // chance here too.
    for (Agent& a : _agents)
        if (a.live) Place(a);
}

} // namespace Engine
