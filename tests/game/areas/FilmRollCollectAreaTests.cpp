#include <array>

#include <gtest/gtest.h>

#include "engine/tween/Tween.h"
#include "game/areas/FilmRollCollectArea.h"
#include "game/elements/FilmRoll.h"
#include "game/player/SupplyTestScene.h"

using namespace Engine;
using Project::Scripts::Areas::FilmRollCollectArea;
using Project::Scripts::Elements::FilmRoll;
using SupplyTest::LevelScene;

namespace {

// The test area: 4 slots at (-10, 0, 0); its truck stands at z = 30, stops at z = 6 and leaves to z = 20;
// settings: wait 2 s, drive 3 s, 0.5 s between rolls, 0.25 s roll flights.
constexpr double Tolerance = 4.0 / 60.0;

double Now() {
    return Time::TimeSinceStartPrecise();
}

TEST(FilmRollCollectAreaTest, OneTripWaitsDrivesThrowsOneRollPerSlotWaitsAndLeaves) {
    LevelScene s;
    auto& area = s.Get<FilmRollCollectArea>("FilmRollArea");
    Transform& truck = s.Get("Truck").GetTransform();
    double startsDriving = -1, arrives = -1, leaves = -1, away = -1;
    std::array<double, 4> thrown{-1, -1, -1, -1};
    while (Now() < 14.0) {
        s.Step();
        const float z = truck.Position().z;
        if (startsDriving < 0 && z < 30.f) startsDriving = Now();
        if (arrives < 0 && z <= 6.f + 1e-4f) arrives = Now();
        if (arrives >= 0 && leaves < 0 && z > 6.f + 1e-4f) leaves = Now();
        if (away < 0 && leaves >= 0 && z >= 20.f - 1e-4f) away = Now();
        for (int i = 0; i < 4; ++i)
            if (thrown[static_cast<size_t>(i)] < 0 &&
                area.collectObjectPositions[static_cast<size_t>(i)]->GetTransform().ChildCount() == 1)
                thrown[static_cast<size_t>(i)] = Now();
    }
    EXPECT_NEAR(startsDriving, 2.0, Tolerance);
    EXPECT_NEAR(arrives, 5.0, Tolerance);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(thrown[static_cast<size_t>(i)], 5.0 + 0.5 * i, Tolerance) << "roll " << i;
    EXPECT_NEAR(leaves, 9.0, Tolerance);
    EXPECT_NEAR(away, 12.0, Tolerance);
    EXPECT_FALSE(area.IsTruckBusy());

    // Every slot is full, so the next cycle ended at once and the truck stays at the leave point.
    s.StepUntil(20.0);
    EXPECT_FLOAT_EQ(truck.Position().z, 20.f);
    EXPECT_EQ(area.FullAreaCount(), 4);
    EXPECT_EQ(s.scene->FindObjectsOfType<FilmRoll>().size(), 4u);
}

TEST(FilmRollCollectAreaTest, RollsTakenDuringTheUnloadingAreRefilledWithinTheTripsFixedCount) {
    LevelScene s;
    auto& area = s.Get<FilmRollCollectArea>("FilmRollArea");
    s.Stack().stackLimit = 2;
    s.StepUntil(5.8); // two rolls have landed
    s.PlaceCharacter(Vec3(-10, 0, 0));
    s.StepUntil(8.9); // the truck is still waiting at the area
    EXPECT_EQ(s.Stack().GetStackCount(), 2);
    // Four rolls were counted at arrival: the two thrown after the hand-overs went into the lowest empty
    // slots.
    EXPECT_EQ(s.scene->FindObjectsOfType<FilmRoll>().size(), 4u);
    EXPECT_EQ(area.FullAreaCount(), 2);
    EXPECT_EQ(area.collectObjectPositions[0]->GetTransform().ChildCount(), 1);
    EXPECT_EQ(area.collectObjectPositions[1]->GetTransform().ChildCount(), 1);
    // After driving away the truck comes back from the leave point for the two free slots.
    s.StepUntil(12.0 + 2.0 + 3.0 + 1.2);
    EXPECT_EQ(area.FullAreaCount(), 4);
    EXPECT_EQ(s.scene->FindObjectsOfType<FilmRoll>().size(), 6u);
}

} // namespace
