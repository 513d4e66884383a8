/*
 * Builds navigation meshes from floors and boxes and checks what can be stood on, what can be
 * reached and how much a rescan rebuilds. Rescan takes the whole geometry each time and reports
 * what changed; NearestPoint and IsReachable then query the result. Tests of partial rebuilds
 * compare fingerprints with a mesh built from nothing, so that the history of a mesh must not show
 * in its content.
 */
#include "engine/nav/NavMesh.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/nav/NavTestLevels.h"

using namespace Engine;
using namespace NavTest;

namespace {

float Horizontal(const Vec3& a, const Vec3& b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// 40 m x 40 m around the origin with a grid of 30 chairs and tables, so tiles on both sides of zero are used.
NavGeometry Level40() {
    NavGeometry g;
    g.floors.push_back(Floor(0, 0, 40, 40));
    for (int i = 0; i < 30; ++i) {
        // Six columns from x = -15 to 15 and five rows from z = -12 to 12. Number 7 stands at (-9,
        // -6), turned by 119 % 90 = 29 degrees; the varied angles keep the outlines from all
        // following the axes.
        const float x = -15.f + static_cast<float>(i % 6) * 6.f;
        const float z = -12.f + static_cast<float>(i / 6) * 6.f;
        g.obstacles.push_back(Block(x, z, 1.5f, 0.8f, static_cast<float>(i * 17 % 90)));
    }
    return g;
}

} // namespace

TEST(NavMesh, FloorIsWalkableAtItsHeightAndOffMeshPointsAreNot) {
    NavMesh mesh;
    NavGeometry g;
    g.floors.push_back(Floor(0, 0, 10, 10));
    g.floors.push_back(Floor(30, 0, 4, 4, 1.5f)); // a raised platform far away
    const NavRescanResult r = mesh.Rescan(g);
    ASSERT_TRUE(r.meshChanged);
    ASSERT_FALSE(r.failed);

    const auto onFloor = mesh.NearestPoint({2, 0, 3});
    ASSERT_TRUE(onFloor);
    EXPECT_NEAR(onFloor->y, 0.f, 0.02f);
    EXPECT_LT(Horizontal(*onFloor, {2, 0, 3}), 0.01f);

    const auto onPlatform = mesh.NearestPoint({30, 1.5f, 0});
    ASSERT_TRUE(onPlatform);
    EXPECT_NEAR(onPlatform->y, 1.5f, 0.02f);

    // No mesh lies near enough, so the result is empty rather than a far-off point.
    EXPECT_FALSE(mesh.NearestPoint({60, 0, 60}));
    // The edge is eroded by the agent radius.
    const auto nearEdge = mesh.NearestPoint({5, 0, 0});
    ASSERT_TRUE(nearEdge);
    EXPECT_LE(nearEdge->x, 5.f - 0.2f + 0.01f);
    // With the floor's edge at 5 m and a radius of 0.2 m the mesh should end at 4.8 m. The further
    // 0.15 m inwards allow for the coarseness of the grid cells.
    EXPECT_GE(nearEdge->x, 5.f - 0.2f - 0.15f);

    EXPECT_TRUE(mesh.IsReachable({-4, 0, -4}, {4, 0, 4}));
    EXPECT_FALSE(mesh.IsReachable({0, 0, 0}, {30, 1.5f, 0})); // disconnected
}

TEST(NavMesh, ObstaclesCarveHolesGrownByTheAgentRadius) {
    NavMesh mesh;
    NavGeometry g;
    g.floors.push_back(Floor(0, 0, 20, 20));
    g.obstacles.push_back(Block(0, 0, 2, 2, 45)); // a diamond, corners on the axes at ~1.41 m
    mesh.Rescan(g);
    const auto p = mesh.NearestPoint({0, 0, 0.3f});
    ASSERT_TRUE(p);
    // Outside the turned square by about the radius: |x| + |z| >= 1.41 + radius.
    EXPECT_GE(std::abs(p->x) + std::abs(p->z), 1.41f + 0.2f - 0.1f);
    // A corner of the unturned box footprint lies in the open.
    const auto corner = mesh.NearestPoint({0.95f, 0, 0.95f});
    ASSERT_TRUE(corner);
    EXPECT_LT(Horizontal(*corner, {0.95f, 0, 0.95f}), 0.5f);
}

TEST(NavMesh, ObstacleBlocksOnlyWhereItReachesTheWalkingSpace) {
    struct Case {
        const char* name;
        float bottom, height;
        bool blocked;
    };
    // Each case gives bottom and height, so the top is their sum: the slab from -0.5 ends at 0,
    // level with the floor, and the low sill at 0.2. A box blocks when it is too high to step onto
    // and leaves too little headroom below it.
    const Case cases[] = {
        {"standing on the floor", 0.f, 1.f, true},     {"knee high", 0.f, 0.5f, true},
        {"low sill, climbable", 0.f, 0.2f, false},     {"slab the floor lies on", -0.5f, 0.5f, false},
        {"hanging below head height", 1.f, 1.f, true}, {"hanging above head height", 2.5f, 1.f, false},
        {"buried below the floor", -2.f, 1.f, false},
    };
    for (const Case& c : cases) {
        NavMesh mesh;
        NavGeometry g;
        g.floors.push_back(Floor(0, 0, 10, 10));
        // Block takes the height before the bottom, the other way round from the fields of Case.
        g.obstacles.push_back(Block(0, 0, 2, 2, 0, c.height, c.bottom));
        mesh.Rescan(g);
        const auto p = mesh.NearestPoint({0, 0, 0});
        ASSERT_TRUE(p) << c.name;
        // From the middle of a 2 m block the nearest free point is at least 1 m away, while on
        // open floor it is the point asked for. Half a metre separates the two clearly.
        EXPECT_EQ(Horizontal(*p, {0, 0, 0}) > 0.5f, c.blocked) << c.name;
    }
}

TEST(NavMesh, AgentsPassBetweenChairsUnlessTheGapIsNarrowerThanTheAgent) {
    struct Case {
        float gap;
        bool passable;
    };
    // A row of 0.5 m chairs across a 4 m wide corridor; the only way through is between them.
    for (const Case c : {Case{0.6f, true}, Case{1.f, true}, Case{0.3f, false}}) {
        NavMesh mesh;
        NavGeometry g;
        g.floors.push_back(Floor(0, 0, 4, 12));
        const float pitch = 0.5f + c.gap;
        // The row runs on past the floor's edge at x = 2, so no opening wider than the gap is left
        // at the side. For a gap of 0.6 the chairs stand at -2, -0.9, 0.2, 1.3 and 2.4.
        for (float x = -2.f; x <= 2.f + pitch; x += pitch)
            g.obstacles.push_back(Block(x, 0, 0.5f, 0.5f));
        mesh.Rescan(g);
        EXPECT_EQ(mesh.IsReachable({0, 0, -4}, {0, 0, 4}), c.passable) << "gap " << c.gap;
    }
}

TEST(NavMesh, UnchangedRescanIsDetectedAndKeepsTheSameMesh) {
    NavMesh mesh;
    const NavGeometry g = Level40();
    const NavRescanResult first = mesh.Rescan(g);
    ASSERT_TRUE(first.meshChanged);
    EXPECT_GT(first.tilesBuilt, 4);
    const uint64_t fingerprint = mesh.Fingerprint();
    const uint64_t version = mesh.Version();
    const int polys = mesh.PolyCount();
    EXPECT_GT(polys, 0);

    for (int i = 0; i < 3; ++i) {
        const NavRescanResult again = mesh.Rescan(g);
        EXPECT_FALSE(again.inputChanged);
        EXPECT_FALSE(again.meshChanged);
        EXPECT_EQ(again.tilesBuilt, 0);
    }
    EXPECT_EQ(mesh.Fingerprint(), fingerprint);
    EXPECT_EQ(mesh.Version(), version);

    // Building the same input from scratch gives the same mesh.
    NavMesh fresh;
    // The fingerprint must depend on the geometry alone, not on how often this mesh was scanned.
    fresh.Rescan(g);
    EXPECT_EQ(fresh.Fingerprint(), fingerprint);
}

TEST(NavMesh, MovingAnObstacleRebuildsOnlyNearbyTilesAndMatchesAFreshBuild) {
    NavMesh mesh;
    NavGeometry g = Level40();
    const NavRescanResult first = mesh.Rescan(g);
    const uint64_t before = mesh.Fingerprint();

    g.obstacles[7].center.x += 0.5f;
    const NavRescanResult moved = mesh.Rescan(g);
    EXPECT_TRUE(moved.meshChanged);
    EXPECT_GE(moved.tilesBuilt, 1);
    // A small piece lying across a tile corner touches four tiles; the rest must be kept as they
    // are.
    EXPECT_LE(moved.tilesBuilt, 4);
    EXPECT_LT(moved.tilesBuilt, first.tilesBuilt);
    EXPECT_NE(mesh.Fingerprint(), before);

    NavMesh fresh;
    fresh.Rescan(g);
    // A tile wrongly left out of the partial rebuild would show here as a difference.
    EXPECT_EQ(mesh.Fingerprint(), fresh.Fingerprint());
    EXPECT_EQ(mesh.TileCount(), fresh.TileCount());

    // Taking the floor away removes every tile.
    g.floors.clear();
    // The 30 obstacles are still in the input, but without a floor they give no walkable surface.
    const NavRescanResult empty = mesh.Rescan(g);
    EXPECT_TRUE(empty.meshChanged);
    EXPECT_EQ(mesh.TileCount(), 0);
    EXPECT_FALSE(mesh.NearestPoint({0, 0, 0}));
}

TEST(NavMesh, BadSettingsFallBackToDefaultsWithAnError) {
    Log::Capture capture;
    NavMeshSettings bad;
    bad.cellSize = 0.f;
    NavMesh mesh(bad);
    // The capture has to exist before the mesh, because the constructor is what reports the bad
    // value.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(mesh.Settings().cellSize, NavMeshSettings{}.cellSize);
    mesh.Rescan(Hall(false));
    EXPECT_TRUE(mesh.NearestPoint({0, 0, 0}));
}
