// Navigation costs: rescans of a 40 m x 40 m level with 30 obstacles, and one crowd step of walking
// agents through NavCrowd next to the same step on a bare dtCrowd.
#include <benchmark/benchmark.h>

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <chrono>
#include <vector>

#include "engine/nav/NavCrowd.h"
#include "engine/nav/NavMesh.h"

using namespace Engine;

namespace {

constexpr float Dt = 1.f / 60.f;
constexpr int FramesPerLeg = 600; // agents turn round every 10 s, so they keep walking

// Lays out obstacles in six columns and five rows, 6 m apart, centred on the floor: x runs from
// -15 to 15 and z from -12 to 12. For i = 8 that is column 2, row 1, so x = -3 and z = -6. The
// last value turns each box differently, i = 8 giving 136 % 90 = 46, so the boxes are not all
// aligned with the axes.
NavGeometry Level40() {
    NavGeometry g;
    g.floors.push_back({{0, 0, 0}, {40, 0, 40}});
    for (int i = 0; i < 30; ++i) {
        const float x = -15.f + static_cast<float>(i % 6) * 6.f;
        const float z = -12.f + static_cast<float>(i / 6) * 6.f;
        g.obstacles.push_back({{x, 0.5f, z}, {1.5f, 1.f, 0.8f}, static_cast<float>(i * 17 % 90)});
    }
    return g;
}

void BM_RescanOneObstacleMoved(benchmark::State& state) {
    NavMesh mesh;
    NavGeometry g = Level40();
    mesh.Rescan(g);
    int i = 0, built = 0;
    for (auto _ : state) {
        NavBox& o = g.obstacles[static_cast<size_t>(i % 30)];
        // Rounds of 30 iterations alternate in direction, so the boxes shift and come back instead
        // of drifting off: iteration 1 moves box 1 by +0.5 and iteration 31 moves it by -0.5.
        o.center.x += (i / 30) % 2 ? -0.5f : 0.5f;
        built += mesh.Rescan(g).tilesBuilt;
        ++i;
    }
    state.counters["tilesBuilt"] = benchmark::Counter(built, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RescanOneObstacleMoved)->Unit(benchmark::kMillisecond);

// The first build happens before the loop, so the timed rescans get geometry equal to what the
// mesh was just built from.
void BM_RescanUnchanged(benchmark::State& state) {
    NavMesh mesh;
    const NavGeometry g = Level40();
    mesh.Rescan(g);
    for (auto _ : state)
        benchmark::DoNotOptimize(mesh.Rescan(g));
}
BENCHMARK(BM_RescanUnchanged)->Unit(benchmark::kMicrosecond);

// A new level's first build; the argument is the cell size in centimetres.
void BM_FullBuild(benchmark::State& state) {
    const NavGeometry g = Level40();
    NavMeshSettings settings;
    settings.cellSize = static_cast<float>(state.range(0)) / 100.f;
    int tiles = 0;
    for (auto _ : state) {
        // Made inside the loop so that each iteration starts without tiles; the time therefore
        // includes creating and destroying the mesh.
        NavMesh mesh(settings);
        tiles = mesh.Rescan(g).tilesBuilt;
    }
    state.counters["tiles"] = tiles;
}
BENCHMARK(BM_FullBuild)->Arg(10)->Arg(15)->Arg(20)->Unit(benchmark::kMillisecond);

// Agents in rows on the west side walking to the east side and back.
Vec3 Start(int i) {
    // Fills lines of 25 agents along z, 1.4 m apart, then moves 0.8 m east for the next line.
    // Agent 30 stands at x = -17.2, z = -11; agent 499 at x = -2.8, so 500 agents still fit west
    // of the middle.
    return {-18.f + static_cast<float>(i / 25) * 0.8f, 0, -18.f + static_cast<float>(i % 25) * 1.4f};
}
// Even legs lead to the start point mirrored through the origin, odd legs back to the start. Agent
// 0 walks from (-18, -18) to (18, 18) and agent 24 from (-18, 15.6) to (18, -15.6), so their
// straight routes cross.
Vec3 Goal(int i, int leg) {
    const Vec3 s = Start(i);
    return leg % 2 ? s : Vec3{-s.x, 0, -s.z};
}

// Holds the mesh the crowds walk on. It has to be declared before them, as a dtCrowd keeps using
// the mesh it was initialised with.
struct Fixture {
    NavMesh mesh;
    Fixture() { mesh.Rescan(Level40()); }
};

// The same agents, parameters and targets on a bare dtCrowd.
class BareCrowd {
public:
    BareCrowd(NavMesh& mesh, int n) : _crowd(dtAllocCrowd()), _query(dtAllocNavMeshQuery()) {
        // Room for exactly n agents; the second value is the largest agent radius the crowd has to
        // allow for.
        _crowd->init(n, 1.f, mesh.Detour());
        // Starts from the crowd's own set 0 and changes only four values, so the rest keep
        // Detour's defaults. The agents use this set and filter 0 because their zeroed parameters
        // leave both indices at 0.
        dtObstacleAvoidanceParams avoidance = *_crowd->getObstacleAvoidanceParams(0);
        avoidance.velBias = 0.5f;
        avoidance.adaptiveDivs = 5;
        avoidance.adaptiveRings = 2;
        avoidance.adaptiveDepth = 2;
        _crowd->setObstacleAvoidanceParams(0, &avoidance);
        _crowd->getEditableFilter(0)->setIncludeFlags(mesh.Filter().getIncludeFlags());
        _query->init(mesh.Detour(), 2048);
        const NavAgentParams defaults;
        dtCrowdAgentParams p{};
        p.radius = defaults.radius;
        p.height = defaults.height;
        p.maxAcceleration = defaults.acceleration;
        p.maxSpeed = defaults.speed;
        // Both ranges grow with the radius: an agent of radius 0.5 would look 6 m around for
        // neighbours and 15 m ahead for path shortcuts.
        p.collisionQueryRange = p.radius * 12.f;
        p.pathOptimizationRange = p.radius * 30.f;
        p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                        DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
        p.separationWeight = defaults.separationWeight;
        for (int i = 0; i < n; ++i) {
            // Placed on the nearest mesh point first, as NavCrowd does.
            const Vec3 s = Start(i);
            const float pos[3] = {s.x, s.y, s.z}, ext[3] = {2, 2, 2};
            float nearest[3];
            dtPolyRef ref = 0;
            _query->findNearestPoly(pos, ext, _crowd->getFilter(0), &ref, nearest);
            // The index must be stored before Target is called, which looks it up as _idx[i].
            _idx.push_back(_crowd->addAgent(nearest, &p));
            Target(i, Goal(i, 0));
        }
    }
    // Both objects came from Detour's allocation functions, so they go back through the matching
    // free functions instead of delete.
    ~BareCrowd() {
        dtFreeNavMeshQuery(_query);
        dtFreeCrowd(_crowd);
    }
    // Snaps the goal to the mesh, searching 2 m either way on each axis. With no polygon in that
    // box ref stays 0 and the agent keeps its former target.
    void Target(int i, const Vec3& goal) {
        const float pos[3] = {goal.x, goal.y, goal.z}, ext[3] = {2, 2, 2};
        float nearest[3];
        dtPolyRef ref = 0;
        _query->findNearestPoly(pos, ext, _crowd->getFilter(0), &ref, nearest);
        if (ref) _crowd->requestMoveTarget(_idx[i], ref, nearest);
    }
    // One frame: turn round when a leg is over, step, read every position.
    Vec3 Step(int frame) {
        // Frame 600 starts leg 1, back to the start, and frame 1200 starts leg 2, out again. Leg 0
        // was already requested in the constructor.
        if (frame % FramesPerLeg == 0)
            for (int i = 0; i < static_cast<int>(_idx.size()); ++i)
                Target(i, Goal(i, frame / FramesPerLeg));
        _crowd->update(Dt, nullptr);
        Vec3 sum(0.f);
        for (const int i : _idx) {
            const float* np = _crowd->getAgent(i)->npos;
            sum += Vec3(np[0], np[1], np[2]);
        }
        // The sum makes every position count in the result, and lets BM_CrowdStepPaired compare
        // the two crowds.
        return sum;
    }

private:
    dtCrowd* _crowd;
    dtNavMeshQuery* _query;
    std::vector<int> _idx;
};

// Runs NavCrowd through the same starts, goals and turning frames as BareCrowd, behind the same
// constructor and Step, so that BM_CrowdStep can take either one.
class OurCrowd {
public:
    OurCrowd(NavMesh& mesh, int n) : _crowd(mesh, 1.f, n) {
        for (int i = 0; i < n; ++i) {
            _ids.push_back(_crowd.AddAgent(Start(i)));
            _crowd.SetDestination(_ids.back(), Goal(i, 0));
        }
    }
    Vec3 Step(int frame) {
        if (frame % FramesPerLeg == 0)
            for (int i = 0; i < static_cast<int>(_ids.size()); ++i)
                _crowd.SetDestination(_ids[i], Goal(i, frame / FramesPerLeg));
        _crowd.Update(Dt);
        Vec3 sum(0.f);
        for (const NavAgentId id : _ids)
            sum += _crowd.Position(id);
        return sum;
    }

private:
    NavCrowd _crowd;
    std::vector<NavAgentId> _ids;
};

// Setup stays outside the timing. Frames count from 1, because passing frame 0 would request the
// first leg a second time.
template <class Crowd> void BM_CrowdStep(benchmark::State& state) {
    Fixture f;
    Crowd crowd(f.mesh, static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(crowd.Step(++frame));
}
// A fixed frame count, so both variants time exactly the same 20 s of walking.
BENCHMARK(BM_CrowdStep<OurCrowd>)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(2 * FramesPerLeg)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CrowdStep<BareCrowd>)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(2 * FramesPerLeg)
    ->Unit(benchmark::kMicrosecond);

// Both side by side, frame by frame, so load on the machine hits both alike; also checks they walk alike.
void BM_CrowdStepPaired(benchmark::State& state) {
    Fixture f;
    const int n = static_cast<int>(state.range(0));
    OurCrowd ours(f.mesh, n);
    BareCrowd bare(f.mesh, n);
    double oursSeconds = 0, bareSeconds = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        // The middle clock reading ends one measurement and begins the other. Requests for new
        // targets fall inside the measured spans, the comparison below outside them.
        const auto t0 = std::chrono::steady_clock::now();
        const Vec3 a = ours.Step(frame);
        const auto t1 = std::chrono::steady_clock::now();
        const Vec3 b = bare.Step(frame);
        const auto t2 = std::chrono::steady_clock::now();
        oursSeconds += std::chrono::duration<double>(t1 - t0).count();
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        // The tolerance applies to the summed positions, not to each agent. SkipWithError only
        // marks the run as failed, so the loop has to be left explicitly.
        if (glm::length(a - b) > 1e-3f) {
            state.SkipWithError("the two crowds walked differently");
            break;
        }
    }
    // Divides by the frames actually stepped, which stays right when the loop broke off early.
    state.counters["ours_us"] = oursSeconds / frame * 1e6;
    state.counters["bare_us"] = bareSeconds / frame * 1e6;
    // 110 us against 100 us gives 10; a negative value means NavCrowd took less time.
    state.counters["overhead_pct"] = (oursSeconds / bareSeconds - 1.0) * 100.0;
}
BENCHMARK(BM_CrowdStepPaired)
    ->Arg(100)
    ->Arg(500)
    ->Iterations(2 * FramesPerLeg)
    ->Unit(benchmark::kMicrosecond);

} // namespace
