/*
 * Walks agents across small hall-shaped levels in fixed steps of a sixtieth of a second and checks
 * where they end up. A test scans geometry into the mesh first, then adds agents, gives them
 * destinations and calls Update, because arrival is reported only once an agent has been stepped.
 * Scanning the same mesh again changes the level under a running crowd. Some tests put further
 * crowds on the shared mesh to compare runs or constructor arguments, and some read the Detour
 * crowd underneath to see that settings get through.
 */
#include "engine/nav/NavCrowd.h"

#include <gtest/gtest.h>

#include <DetourCrowd.h>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavTestLevels.h"

using namespace Engine;
using namespace NavTest;

namespace {

constexpr float Dt = 1.f / 60.f;

// Height is left out, so a small offset between an agent's y and the target's does not count as
// distance still to walk.
float Horizontal(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// Steps until the agent reports arrival; returns the frames taken, or -1 when it never did.
int StepUntilReachedIn(NavCrowd& crowd, NavAgentId id, float seconds = 20.f) {
    // The cast cuts off the fraction, so rounding in the division can cost one frame: 20 s gives
    // about 1200 steps.
    const int frames = static_cast<int>(seconds / Dt);
    for (int i = 1; i <= frames; ++i) {
        crowd.Update(Dt);
        // Counting starts at 1, so a result of 1 means arrival in the very first update, and any
        // arrival is greater than 0.
        if (crowd.ReachedDestination(id)) return i;
    }
    return -1;
}

class NavCrowdTest : public ::testing::Test {
protected:
    // Scans into the one mesh the crowd already refers to, so a second call in a test changes the
    // level beneath its agents. A fatal assertion needs a function returning void.
    void Build(const NavGeometry& g) { ASSERT_FALSE(mesh.Rescan(g).failed); }

    int StepUntilReached(NavAgentId id, float seconds) { return StepUntilReachedIn(crowd, id, seconds); }

    // Declared before the crowd, which is constructed from it and must be destroyed first.
    NavMesh mesh;
    NavCrowd crowd{mesh};
};

} // namespace

TEST_F(NavCrowdTest, AgentWalksToAReachableTargetAndArrives) {
    Build(Hall(false));
    const NavAgentId id = crowd.AddAgent({-8, 0, -8});
    ASSERT_TRUE(crowd.IsOnMesh(id));
    const Vec3 target{8, 0, 7};
    crowd.SetDestination(id, target);
    EXPECT_FALSE(crowd.ReachedDestination(id));

    const int frames = StepUntilReached(id, 20.f);
    ASSERT_GT(frames, 0);
    // The straight way is sqrt(16² + 15²), about 21.93 m. The bound on the time below comes to
    // about 6.16 s, or 370 frames; the 0.1 s taken off allows for stopping short of the exact
    // point, within the arrival distance.
    EXPECT_LE(Horizontal(crowd.Position(id), target), crowd.Params(id).endReachedDistance);
    // 21.9 m at 3.5 m/s cannot take less than about 6.3 s.
    EXPECT_GT(frames * Dt, 21.9f / 3.5f - 0.1f);
    EXPECT_NEAR(crowd.Position(id).y, 0.f, 0.02f);
}

TEST_F(NavCrowdTest, NeverArrivesWhereItCannotGo) {
    struct Case {
        const char* name;
        Vec3 target;
        float endReachedDistance;
    };
    // The wall fills x = -0.2 to 0.2 and the floor ends at x = -10, so the targets lie beyond the
    // wall, inside it or outside the floor. In the first case distance alone would count as
    // arrival, since 1.1 m is less than 1.5 m; the agent must also know that its path is partial.
    const Case cases[] = {
        // Just behind the wall: the partial path ends about 1.1 m away, inside a generous arrival distance.
        {"behind a wall", {0.6f, 0, 0}, 1.5f},
        {"far side of a wall", {8, 0, 0}, 0.3f},
        {"just off the floor edge", {-10.8f, 0, 0}, 0.5f},
        {"far off the mesh", {-40, 0, 0}, 0.5f},
        {"inside the wall", {0, 0, 0}, 0.15f},
    };
    for (const Case& c : cases) {
        // A mesh and crowd of its own for each case, so no agent from an earlier case stands in
        // the way.
        NavMesh m;
        m.Rescan(Hall(true));
        NavCrowd cr(m);
        NavAgentParams params;
        params.endReachedDistance = c.endReachedDistance;
        const NavAgentId id = cr.AddAgent({-6, 0, 0}, params);
        cr.SetDestination(id, c.target);
        bool everReached = false;
        for (int i = 0; i < static_cast<int>(15.f / Dt); ++i) {
            cr.Update(Dt);
            // Collected over all frames, so that even an arrival reported for a single frame fails
            // the case.
            everReached |= cr.ReachedDestination(id);
        }
        EXPECT_FALSE(everReached) << c.name;
        EXPECT_LT(cr.Position(id).x, 0.f) << c.name; // still on its own side
    }
}

TEST_F(NavCrowdTest, AgentNearTheWallStopsThereButDoesNotArrive) {
    Build(Hall(true));
    NavAgentParams params;
    // Larger than the 1.1 m or so that remain at the wall, so the two checks below can hold
    // together. The agent starts 6.6 m from the target, so one that never moved would fail the
    // distance check.
    params.endReachedDistance = 1.5f;
    const NavAgentId id = crowd.AddAgent({-6, 0, 0}, params);
    crowd.SetDestination(id, {0.6f, 0, 0});
    EXPECT_EQ(StepUntilReached(id, 10.f), -1);
    // It did walk up to the wall: within the arrival distance of the target, yet not "arrived".
    EXPECT_LT(Horizontal(crowd.Position(id), {0.6f, 0, 0}), 1.5f);
}

TEST_F(NavCrowdTest, RemovingAWallAndRescanningOpensThePassage) {
    Build(Hall(true));
    const NavAgentId id = crowd.AddAgent({-6, 0, 2});
    const Vec3 target{6, 0, -2};
    crowd.SetDestination(id, target);
    EXPECT_EQ(StepUntilReached(id, 8.f), -1);
    const Vec3 stuckAt = crowd.Position(id);

    // The destination is not set again after this scan: the crowd has to notice the changed mesh
    // and plan anew by itself.
    Build(Hall(false));
    // Re-planned from where it stood, towards the same target.
    EXPECT_EQ(crowd.Destination(id), target);
    crowd.Update(Dt);
    // One frame at 3.5 m/s covers about 0.06 m, so 0.2 m leaves room for a normal step but not for
    // a jump back to the start.
    EXPECT_LT(Horizontal(crowd.Position(id), stuckAt), 0.2f);
    ASSERT_GT(StepUntilReached(id, 10.f), 0);
    EXPECT_LE(Horizontal(crowd.Position(id), target), crowd.Params(id).endReachedDistance);
}

TEST_F(NavCrowdTest, DisabledAgentStaysExactlyWhereItWasPut) {
    Build(Hall(false));
    const NavAgentId id = crowd.AddAgent({-8, 0, 0});
    crowd.SetDestination(id, {8, 0, 0});
    for (int i = 0; i < 30; ++i)
        crowd.Update(Dt);
    EXPECT_GT(crowd.Position(id).x, -8.f);

    crowd.Disable(id);
    const Vec3 seat{-3.123f, 0.45f, 1.5f}; // off the mesh surface, as a seat is
    // A disabled agent takes the point exactly as given, height included. Snapping it to the mesh
    // would lose the 0.45 m and break the exact comparisons below.
    crowd.Warp(id, seat);
    for (int i = 0; i < 120; ++i)
        crowd.Update(Dt);
    EXPECT_EQ(crowd.Position(id), seat);
    EXPECT_FALSE(crowd.ReachedDestination(id));
    // A rescan re-plans everyone but leaves a disabled agent alone.
    NavGeometry changed = Hall(false);
    // Some geometry has to differ, as a scan of unchanged input rebuilds nothing. The block covers
    // 4.5 to 5.5 in x and z, clear of the straight way from the seat to the destination.
    changed.obstacles.push_back(Block(5, 5, 1, 1));
    Build(changed);
    crowd.Update(Dt);
    EXPECT_EQ(crowd.Position(id), seat);

    // Re-enabled at floor height, it goes on to its destination from there.
    crowd.Enable(id, {seat.x, 0, seat.z});
    ASSERT_TRUE(crowd.IsOnMesh(id));
    EXPECT_LT(Horizontal(crowd.Position(id), seat), 0.01f);
    // The destination was set once, before Disable, and has to survive the warp and the rescan.
    // About 11.2 m remain, a little over 3 s of walking.
    EXPECT_GT(StepUntilReached(id, 10.f), 0);
}

TEST_F(NavCrowdTest, ReachedIsResetByANewDestinationAndComesAfterOneStepWhenAlreadyThere) {
    Build(Hall(false));
    const NavAgentId id = crowd.AddAgent({0, 0, 0});
    crowd.SetDestination(id, {0.05f, 0, 0});
    EXPECT_FALSE(crowd.ReachedDestination(id)); // not before the agent has been stepped
    EXPECT_EQ(StepUntilReached(id, 1.f), 1);

    // Setting the same point again keeps the arrival; a new point clears it.
    crowd.SetDestination(id, {0.05f, 0, 0});
    EXPECT_TRUE(crowd.ReachedDestination(id));
    crowd.SetDestination(id, {5, 0, 0});
    EXPECT_FALSE(crowd.ReachedDestination(id));
    // One step cannot cover the 5 m, so an arrival here could only be left over from the old
    // target.
    crowd.Update(Dt);
    EXPECT_FALSE(crowd.ReachedDestination(id));
}

TEST_F(NavCrowdTest, SteppingWithTheSameFixedDtIsReproducible) {
    Build(Hall(true));
    // Both crowds share one mesh and get the same agents in the same order, so any difference must
    // come from the stepping itself. The common target draws the four agents together, which
    // brings their steering around each other into the comparison.
    NavCrowd other(mesh);
    const Vec3 starts[] = {{-8, 0, -8}, {-7, 0, 6}, {-5, 0, 0}, {-9, 0, 3}};
    std::vector<NavAgentId> a, b;
    for (const Vec3& s : starts) {
        a.push_back(crowd.AddAgent(s));
        b.push_back(other.AddAgent(s));
        crowd.SetDestination(a.back(), {-2, 0, 0});
        other.SetDestination(b.back(), {-2, 0, 0});
    }
    for (int i = 0; i < 200; ++i) {
        crowd.Update(Dt);
        other.Update(Dt);
    }
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(crowd.Position(a[i]), other.Position(b[i]));
        // Two crowds that stood still would agree as well, so this makes sure the equality above
        // says something.
        EXPECT_GT(Horizontal(crowd.Position(a[i]), starts[i]), 1.f); // they did walk
    }
}

// Detour leaves one candidate of its sampling pattern unset for an even number of divisions.
TEST_F(NavCrowdTest, AvoidanceDivisionsReachDetourAsAnOddNumberWithinItsBuffers) {
    Build(Hall(false));
    // Pairs of the number asked for and the number Detour must receive. Even numbers go up to the
    // next odd one, as 4 becomes 5; 32 would become 33 and is held at 31, like 40; 0 is raised to
    // 1.
    const std::pair<int, int> cases[] = {{5, 5}, {7, 7}, {4, 5}, {6, 7}, {32, 31}, {40, 31}, {1, 1}, {0, 1}};
    for (const auto& [asked, used] : cases) {
        NavCrowdSettings settings;
        settings.avoidanceDivs = asked;
        crowd.SetSettings(settings);
        EXPECT_EQ(crowd.Detour()->getObstacleAvoidanceParams(0)->adaptiveDivs, used) << asked;
    }
}

TEST_F(NavCrowdTest, CrowdGrowsBeyondItsInitialCapacityAndStaleHandlesAreRejected) {
    Build(Hall(false));
    // Room for two agents at first. Adding nine makes the crowd grow while earlier agents already
    // have destinations, and these must be carried over.
    NavCrowd small(mesh, 1.f, 2);
    std::vector<NavAgentId> ids;
    for (int i = 0; i < 9; ++i) {
        ids.push_back(small.AddAgent({-8.f + 2.f * static_cast<float>(i), 0, -6}));
        small.SetDestination(ids.back(), {-8.f + 2.f * static_cast<float>(i), 0, 6});
    }
    for (const NavAgentId id : ids)
        EXPECT_TRUE(small.IsOnMesh(id));
    EXPECT_EQ(small.AgentCount(), 9);
    for (const NavAgentId id : ids)
        EXPECT_GT(StepUntilReachedIn(small, id), 0);

    small.RemoveAgent(ids[3]);
    EXPECT_FALSE(small.Contains(ids[3]));
    const NavAgentId reused = small.AddAgent({0, 0, 0});
    // The slot is used again, so the index alone cannot tell the two handles apart; Contains has
    // to compare more than that.
    EXPECT_EQ(reused.index, ids[3].index);
    EXPECT_FALSE(small.Contains(ids[3]));
    EXPECT_TRUE(small.Contains(reused));
    small.SetDestination(ids[3], {5, 0, 5}); // a stale handle changes nothing
    // Would be true if the call above had looked up the agent by its slot alone.
    EXPECT_FALSE(small.HasDestination(reused));
}

TEST_F(NavCrowdTest, CheaperSteeringSettingsReachDetourAndCrossingGroupsStillArrive) {
    Build(Hall(false));
    NavCrowdSettings cheap;
    cheap.neighbourRange = 6.f;
    cheap.pathOptimizationInterval = 0.25f;
    cheap.topologyOptimization = false;
    cheap.avoidanceDepth = 1;
    std::vector<NavAgentId> ids;
    std::vector<Vec3> goals;
    // Two files walking through each other, placed before the settings change to show that it carries them.
    for (int i = 0; i < 8; ++i) {
        const float z = -3.5f + static_cast<float>(i);
        const bool west = i % 2 == 0;
        ids.push_back(crowd.AddAgent({west ? -7.f : 7.f, 0, z}));
        // Start and goal mirror each other through the origin, as (-7, -3.5) and (7, 3.5) for the
        // first agent, so all eight straight ways cross in the middle of the hall.
        goals.push_back({west ? 7.f : -7.f, 0, -z});
        crowd.SetDestination(ids.back(), goals.back());
    }
    crowd.SetSettings(cheap);
    EXPECT_EQ(crowd.Settings(), cheap);
    EXPECT_EQ(crowd.Detour()->getObstacleAvoidanceParams(0)->adaptiveDepth, 1);
    // Detour numbers its agents itself, so the handle is translated by CrowdIndex first. The
    // record is fetched after the settings change and then read again after each update below.
    const dtCrowdAgent* first = crowd.Detour()->getAgent(crowd.CrowdIndex(ids[0]));
    EXPECT_FLOAT_EQ(first->params.collisionQueryRange, crowd.Params(ids[0]).radius * 6.f);
    EXPECT_FALSE(first->params.updateFlags & DT_CROWD_OPTIMIZE_TOPO);

    // At 60 frames a second a 0.25 s interval gives every agent its visibility test on 4 frames a second.
    int optimizedFrames = 0;
    for (int frame = 0; frame < 60; ++frame) {
        crowd.Update(Dt);
        // Read after Update, because the flag is switched on for some frames and off for the
        // others. The interval spans 15 frames, and 60 / 15 gives the 4 expected.
        optimizedFrames += (first->params.updateFlags & DT_CROWD_OPTIMIZE_VIS) != 0;
    }
    EXPECT_EQ(optimizedFrames, 4);

    for (int frame = 0; frame < 20 * 60; ++frame)
        crowd.Update(Dt);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_TRUE(crowd.ReachedDestination(ids[i])) << "agent " << i << " at " << crowd.Position(ids[i]).x;
}

TEST_F(NavCrowdTest, SteeringEveryOtherFrameStillMovesEveryFrameWithoutJumpsAndArrivesAsSoon) {
    Build(Hall(false));
    NavCrowdSettings everyOther;
    everyOther.stepInterval = 2 * Dt;
    NavCrowd stepped(mesh, 1.f, 64, everyOther);
    const Vec3 start{-8, 0, -8}, target{8, 0, 7};
    // The same walk steered every frame and every other frame, side by side.
    NavCrowd* crowds[] = {&crowd, &stepped};
    NavAgentId ids[2];
    int arrived[2] = {-1, -1};
    float longestMove[2] = {0.f, 0.f};
    for (int c = 0; c < 2; ++c) {
        ids[c] = crowds[c]->AddAgent(start);
        crowds[c]->SetDestination(ids[c], target);
    }
    // The agent's position inside Detour, as opposed to the one Position returns. The test needs
    // both: the first should change every other frame, the second in every frame.
    const dtCrowdAgent* steered = stepped.Detour()->getAgent(stepped.CrowdIndex(ids[1]));
    int steps = 0, stillFrames = 0;
    for (int frame = 1; frame <= 20 * 60 && (arrived[0] < 0 || arrived[1] < 0); ++frame) {
        const Vec3 steeredBefore{steered->npos[0], steered->npos[1], steered->npos[2]};
        for (int c = 0; c < 2; ++c) {
            // A crowd whose agent has arrived is no longer updated, so frames spent standing at
            // the goal do not enter the measurements.
            if (arrived[c] >= 0) continue;
            const Vec3 before = crowds[c]->Position(ids[c]);
            crowds[c]->Update(Dt);
            const float move = Horizontal(crowds[c]->Position(ids[c]), before);
            longestMove[c] = std::max(longestMove[c], move);
            // The first half second is left out, as the agent is still getting under way then.
            stillFrames += c == 1 && frame > 30 && move == 0.f;
            if (crowds[c]->ReachedDestination(ids[c])) arrived[c] = frame;
        }
        // The frame of arrival still counts, since the crowd was updated in it; later ones do not.
        if (arrived[1] < 0 || arrived[1] == frame)
            steps += Vec3{steered->npos[0], steered->npos[1], steered->npos[2]} != steeredBefore;
    }
    ASSERT_GT(arrived[0], 0);
    ASSERT_GT(arrived[1], 0);
    EXPECT_NEAR(steps, arrived[1] / 2, 1) << "Detour moved the agent on every other frame only";
    EXPECT_EQ(stillFrames, 0) << "once under way it moves in every frame";
    EXPECT_LE(longestMove[1], longestMove[0] * 1.1f)
        << "no jumps: a frame moves about as far as walking does";
    // The integer division allows 2 percent: 400 frames against at most 8 frames of difference.
    EXPECT_NEAR(arrived[1], arrived[0], arrived[0] / 50) << "as fast as steering every frame";
    EXPECT_LE(Horizontal(stepped.Position(ids[1]), target), stepped.Params(ids[1]).endReachedDistance);
}

TEST_F(NavCrowdTest, SteeringEveryOtherFrameCrossingFilesAndAgentsPutOnTheWayAllArrive) {
    Build(Hall(false));
    NavCrowdSettings everyOther;
    everyOther.stepInterval = 2 * Dt;
    crowd.SetSettings(everyOther);
    std::vector<NavAgentId> ids;
    // Two files walking through each other.
    for (int i = 0; i < 8; ++i) {
        const float z = -3.5f + static_cast<float>(i);
        const bool west = i % 2 == 0;
        ids.push_back(crowd.AddAgent({west ? -7.f : 7.f, 0, z}));
        crowd.SetDestination(ids.back(), {west ? 7.f : -7.f, 0, -z});
    }
    // One frame into an interval, an agent is added and another taken off and put back elsewhere.
    crowd.Update(Dt);
    // An interval lasts two frames and one has passed, so this agent joins halfway through, with
    // no earlier step of its own to move on from.
    ids.push_back(crowd.AddAgent({-5, 0, 8}));
    crowd.SetDestination(ids.back(), {5, 0, -8});
    crowd.Disable(ids[0]);
    // Its destination from the loop, (7, 3.5), is not given again and must still hold after the
    // move.
    crowd.Enable(ids[0], {-6, 0, 6});
    for (int frame = 0; frame < 30 * 60; ++frame)
        crowd.Update(Dt);
    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_TRUE(crowd.ReachedDestination(ids[i])) << "agent " << i << " at " << crowd.Position(ids[i]).x;
}
