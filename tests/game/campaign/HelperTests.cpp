// Hired helpers in the shipped levels: hired through their zone, they serve their hall by themselves.
#include <gtest/gtest.h>

#include <functional>

#include "game/areas/Cinema.h"
#include "game/areas/FilmRollDropArea.h"
#include "game/areas/FoodDropArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/staff/Helper.h"
#include "game/staff/HireZone.h"
#include "tests/game/campaign/CampaignScene.h"

using namespace Project::Scripts;

namespace {

struct HelperLevel : CampaignTest::CampaignScene {
    using CampaignScene::CampaignScene;

    Engine::SceneObject* Find(const std::string& name) {
        for (auto* helper : scene.FindObjectsOfType<Staff::Helper>(true))
            if (helper->GetSceneObject().Name() == name) return &helper->GetSceneObject();
        for (auto* zone : scene.FindObjectsOfType<Staff::HireZone>(true))
            if (zone->GetSceneObject().Name() == name) return &zone->GetSceneObject();
        return nullptr;
    }
    // Pays the hire zone standing on it, as a person would, and steps back to where the character started.
    Staff::Helper& Hire(const std::string& zoneName, const std::string& helperName) {
        Engine::SceneObject* zone = Find(zoneName);
        Engine::SceneObject* helper = Find(helperName);
        EXPECT_TRUE(zone && helper) << zoneName << " " << helperName;
        EXPECT_FALSE(helper->ActiveSelf());
        // Hire zones show once the level's first row is open.
        if (!zone->ActiveInHierarchy()) {
            const auto first = ShowingZones();
            EXPECT_TRUE(first.size() == 1 && PayZone(*first.front()));
            EXPECT_TRUE(zone->ActiveInHierarchy()) << zoneName << " shows with the first row";
        }
        const Engine::Vec3 start = Player().GetTransform().Position();
        Player::PlayerMoney::AddMoney(zone->GetComponent<Staff::HireZone>()->UnlockMoney());
        PlaceCharacter(zone->GetTransform().Position());
        RunUntil(30.0, [&] { return helper->ActiveInHierarchy(); });
        EXPECT_TRUE(helper->ActiveInHierarchy()) << helperName << " is shown by its zone";
        PlaceCharacter(start);
        return *helper->GetComponent<Staff::Helper>();
    }
    bool RunUntil(double seconds, const std::function<bool()>& done) {
        const double end = Engine::Time::TimeSinceStartPrecise() + seconds;
        while (Engine::Time::TimeSinceStartPrecise() < end) {
            scene.Step(1.f / 60.f);
            if (done()) return true;
        }
        return false;
    }
    Areas::Cinema& Hall(const std::string& name) {
        for (auto* hall : scene.FindObjectsOfType<Areas::Cinema>())
            if (hall->GetSceneObject().Name() == name) return *hall;
        throw std::runtime_error("no hall " + name);
    }
};

TEST(HelperTest, AFoodHelperServesTheOrdersOfItsHallsRows) {
    HelperLevel s(2); // the third level: one hall, the first with staff
    ASSERT_EQ(s.LevelName(), "Level3");
    Staff::Helper& helper = s.Hire("HireFood", "FoodHelper");
    Areas::FoodDropArea& row0 = *s.Hall("Hall").foodDropAreas.front();
    ASSERT_TRUE(s.RunUntil(60.0, [&] { return row0.PopcornNeeds() + row0.ColaNeeds() > 0; }))
        << "the row orders";
    // Nobody else brings food: the character stays where it started.
    EXPECT_TRUE(s.RunUntil(90.0, [&] { return row0.IsNeedComplete(); })) << "helper: " << helper.Activity();
    EXPECT_EQ(s.Player().GetComponent<Player::PlayerStackOrderer>()->GetStackCount(), 0);
    // With the order served and no other open (nobody loads the projector, so no new show), it waits.
    EXPECT_TRUE(s.RunUntil(10.0, [&] { return helper.IsIdle(); })) << "helper: " << helper.Activity();
    EXPECT_STREQ(helper.Activity(), "idle");
}

TEST(HelperTest, AProjectorHelperLoadsItsHallsProjector) {
    HelperLevel s(3); // the fourth level: two halls, the second with a projector helper
    ASSERT_EQ(s.LevelName(), "Level4");
    Staff::Helper& helper = s.Hire("HireProjector", "ProjectorHelper");
    EXPECT_EQ(helper.job, Staff::HelperJob::Projector);
    Areas::FilmRollDropArea& projector = *s.Hall("HallB").filmRollDropArea;
    Areas::FilmRollDropArea& other = *s.Hall("HallA").filmRollDropArea;
    ASSERT_FALSE(projector.IsFilmRollComplete());
    EXPECT_TRUE(s.RunUntil(90.0, [&] { return projector.IsFilmRollComplete(); }))
        << "helper: " << helper.Activity();
    EXPECT_FALSE(other.IsFilmRollComplete()) << "the other hall's projector is not its job";
}

TEST(HelperTest, AHelperTakesNothingFromAnAreaTheCharacterStandsIn) {
    HelperLevel s(2);
    Staff::Helper& helper = s.Hire("HireFood", "FoodHelper");
    auto* machine = s.scene.FindObjectOfType<Areas::PopcornCollectArea>();
    s.PlaceCharacter(machine->GetTransform().Position() + Engine::Vec3(0.f, 0.f, 1.15f)); // its pad
    ASSERT_TRUE(machine->IsPlayerIn());
    auto carriedPopcorn = [&] { return helper.stack->GetLastStackIndex(Elements::StackType::Popcorn) != -1; };
    const bool tookAny = s.RunUntil(60.0, [&] { return carriedPopcorn(); });
    EXPECT_FALSE(tookAny) << "helper: " << helper.Activity();
    EXPECT_GT(s.Player().GetComponent<Player::PlayerStackOrderer>()->GetStackCount(), 0);

    // Once the character steps off, the helper may take what the rows want.
    s.PlaceCharacter(machine->GetTransform().Position() + Engine::Vec3(0.f, 0.f, 6.f));
    EXPECT_TRUE(s.RunUntil(30.0, [&] { return carriedPopcorn() || helper.IsIdle(); }));
}

TEST(HelperTest, HelpersGoWithTheirLevel) {
    HelperLevel s(2);
    Staff::Helper& helper = s.Hire("HireFood", "FoodHelper");
    const Engine::Ref<Staff::Helper> ref(helper);
    s.Levels().NextLevel();
    s.Run(0.1);
    EXPECT_FALSE(ref) << "the old level's helper is destroyed with it";
    ASSERT_EQ(s.LevelName(), "Level4");
    // The new level's helpers wait for their zones.
    for (auto* h : s.scene.FindObjectsOfType<Staff::Helper>(true))
        EXPECT_FALSE(h->GetSceneObject().ActiveInHierarchy());
}

} // namespace
