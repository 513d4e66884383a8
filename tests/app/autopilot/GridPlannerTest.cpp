#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/autopilot/GridPlanner.h"

namespace {

using App::GridPlanner;
using Box = GridPlanner::Box;
using Engine::Vec2;

bool Inside(const Vec2& p, const Box& b, float margin) {
    return p.x > b.min.x - margin && p.x < b.max.x + margin && p.y > b.min.y - margin &&
           p.y < b.max.y + margin;
}

float Length(const std::vector<Vec2>& path, Vec2 from) {
    float length = 0.f;
    for (const Vec2& p : path) {
        length += glm::distance(from, p);
        from = p;
    }
    return length;
}

TEST(GridPlanner, GoesRoundSolidBoxesAndKeepsOffAvoidedOnesWhenThereIsRoom) {
    const Box wall{{-0.5f, -1.f}, {0.5f, 3.f}};
    const Box zone{{-3.f, 3.5f}, {3.f, 5.f}}; // lies across the short way, round the top of the wall
    // Two specks far out give the grid room on both sides of the wall.
    const Box north{{0.f, 10.f}, {0.1f, 10.1f}}, south{{0.f, -10.1f}, {0.1f, -10.f}};
    GridPlanner planner;
    std::vector<Vec2> path;
    planner.Plan({-3.f, 2.f}, {3.f, 2.f}, {wall, north, south}, {zone}, path);
    ASSERT_GT(path.size(), 2u);
    EXPECT_EQ(path.back(), Vec2(3.f, 2.f));
    for (const Vec2& p : path) {
        EXPECT_FALSE(Inside(p, wall, 0.3f)) << p.x << ", " << p.y;
        EXPECT_FALSE(Inside(p, zone, 0.f)) << "the way round the bottom costs less than crossing the zone";
    }
    EXPECT_LT(path.front().y, 2.f) << "it heads down first";

    // With the bottom closed as well, crossing the zone is the only way.
    const Box floor{{-6.f, -10.f}, {6.f, -1.f}};
    planner.Plan({-3.f, 2.f}, {3.f, 2.f}, {wall, north, floor}, {zone}, path);
    EXPECT_EQ(path.back(), Vec2(3.f, 2.f));
    EXPECT_TRUE(std::any_of(path.begin(), path.end(), [](const Vec2& p) { return p.y > 3.f; }))
        << "over the top of the wall";
}

TEST(GridPlanner, AnEnclosedGoalGivesAStraightHeadingAndAGoalOnTheStartGivesItself) {
    const std::vector<Box> pen{{{4.f, -2.f}, {8.f, -1.f}},
                               {{4.f, 1.f}, {8.f, 2.f}},
                               {{4.f, -2.f}, {5.f, 2.f}},
                               {{7.f, -2.f}, {8.f, 2.f}}};
    GridPlanner planner;
    std::vector<Vec2> path;
    planner.Plan({0.f, 0.f}, {6.f, 0.f}, pen, {}, path);
    EXPECT_EQ(path, std::vector<Vec2>{Vec2(6.f, 0.f)});
    planner.Plan({0.f, 0.f}, {0.05f, 0.05f}, pen, {}, path);
    EXPECT_EQ(path, std::vector<Vec2>{Vec2(0.05f, 0.05f)});
}

TEST(GridPlanner, AReusedGridPlansAsAFreshOne) {
    // The start and goal cells are opened for each search; a reused grid must not keep that. The grid
    // spans the solid boxes, the specks at the corners give every query here the same grid.
    const std::vector<Box> solid{{{-1.f, -1.f}, {1.f, 1.f}},
                                 {{-8.f, -8.f}, {-7.9f, -7.9f}},
                                 {{7.9f, 7.9f}, {8.f, 8.f}},
                                 {{2.f, -4.f}, {2.5f, -1.5f}}};
    const std::vector<Box> avoid{{{-9.f, 1.5f}, {9.f, 2.5f}}}; // a band across the floor
    struct Query {
        Vec2 from, to;
        std::vector<Box> solid;
    };
    const Query queries[] = {
        {{-3.f, 0.f}, {3.f, -0.5f}, solid},
        {{4.f, 2.f}, {-3.f, -3.f}, solid}, // starts in the band
        {{5.f, -3.f}, {5.f, 5.f}, solid},  // crosses the band where it is straightest, not at that start
        {{-3.f, 0.f}, {3.f, -0.5f}, {solid[0], solid[1], solid[2]}}, // the last box went away
        {{5.f, -3.f}, {5.f, 5.f}, solid},
    };
    GridPlanner reused;
    for (const Query& q : queries) {
        GridPlanner fresh;
        std::vector<Vec2> a, b;
        reused.Plan(q.from, q.to, q.solid, avoid, a);
        fresh.Plan(q.from, q.to, q.solid, avoid, b);
        EXPECT_EQ(a, b);
        EXPECT_LT(Length(a, q.from), 3.f * glm::distance(q.from, q.to));
    }
    EXPECT_EQ(reused.Plans(), 5);
    EXPECT_EQ(reused.GridReuses(), 2) << "the second and the third plan";
}

} // namespace
