// The upgrade pad of the shipped levels, played through the panel's buttons.
#include <gtest/gtest.h>

#include "game/areas/FilmRollCollectArea.h"
#include "game/areas/PopcornCollectArea.h"
#include "game/player/PlayerMoney.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerStackOrderer.h"
#include "game/upgrades/UpgradeStation.h"
#include "tests/game/campaign/CampaignScene.h"

using namespace Project::Scripts;
using Upgrades::UpgradeKind;

namespace {

struct StationLevel : CampaignTest::CampaignScene {
    // One level counted as done opens the second one, Level2.
    StationLevel() : CampaignScene(1) {}
    Upgrades::UpgradeStation& Station() { return *scene.FindObjectOfType<Upgrades::UpgradeStation>(); }
    void StandOnPad() { PlaceCharacter(Station().GetTransform().Position()); }
    // Four units along z is far enough to be off the pad; the first test relies on this to see the
    // panel close.
    void LeavePad() { PlaceCharacter(Station().GetTransform().Position() + Engine::Vec3(0.f, 0.f, 4.f)); }
    // Goes through a real pointer press and release over the button, one frame each, so the panel
    // has to be open: the tests stand the character on the pad first. The station is looked up
    // again on each call, so this keeps working after a level change.
    void Press(UpgradeKind kind) {
        Click(*Station().Track(kind).button->GetComponent<Engine::RectTransform>());
    }
    Player::PlayerStackOrderer& Stack() { return *Player().GetComponent<Player::PlayerStackOrderer>(); }
    Player::PlayerMover& Mover() { return *Player().GetComponent<Player::PlayerMover>(); }
    Areas::FilmRollCollectArea& Delivery() { return *scene.FindObjectOfType<Areas::FilmRollCollectArea>(); }
};

TEST(UpgradeStationTest, ThePanelShowsOnlyWhileTheCharacterStandsOnThePad) {
    StationLevel s;
    ASSERT_EQ(s.LevelName(), "Level2");
    EXPECT_FALSE(s.Station().IsPanelShown());
    s.StandOnPad();
    EXPECT_TRUE(s.Station().IsPanelShown());
    s.LeavePad();
    EXPECT_FALSE(s.Station().IsPanelShown());
}

// Each upgrade's first step, bought with the panel's button, changes what it promises.
TEST(UpgradeStationTest, ABoughtStepChangesTheStackLimitTheSpeedOrTheSupplyIntervals) {
    struct Case {
        UpgradeKind kind;
        const char* what;
    };
    for (const Case c : {Case{UpgradeKind::Capacity, "capacity"}, Case{UpgradeKind::WalkSpeed, "speed"},
                         Case{UpgradeKind::SupplySpeed, "supply"}}) {
        // A new scene for each upgrade, so the values read below are the level's own and not those
        // left by the previous case.
        StationLevel s;
        const int32_t limit = s.Stack().stackLimit;
        const float speed = s.Mover().moveSpeed;
        const float interval = s.scene.FindObjectOfType<Areas::PopcornCollectArea>()->popcornGenerateInterval;
        // The wait is read through the delivery area's settings and the drive through the truck's
        // own reference to its settings. Both are checked because an upgrade that reached only one
        // of them would leave half the delivery at the old pace.
        const float truckWait = s.Delivery().filmRollCollectSettings->FilmRollTruckWaitDuration();
        const float truckDrive =
            s.Delivery().filmRollTruck->filmRollCollectSettings->FilmRollTruckMoveDuration();
        const auto& track = s.Station().Track(c.kind);
        const int32_t price = track.prices.at(0);
        // Adds the difference to what the wallet already holds, so it ends at exactly the price
        // plus 5. With a price of 50 and 20 in the wallet, 35 is added, and the purchase must
        // leave 5.
        Player::PlayerMoney::AddMoney(price + 5 - Player::PlayerMoney::CurrentMoney());

        s.StandOnPad();
        ASSERT_TRUE(track.button->interactable) << c.what;
        s.Press(c.kind);
        EXPECT_EQ(s.Station().Steps(c.kind), 1) << c.what;
        EXPECT_EQ(Player::PlayerMoney::CurrentMoney(), 5) << c.what;
        // After the first step the label moves on to the second price, so every track needs at
        // least two prices here.
        EXPECT_EQ(track.priceText->text, "$" + std::to_string(track.prices.at(1))) << c.what;

        // Exactly one flag is true per case. The checks below run for all three upgrades, so they
        // also prove that buying one leaves the values of the other two alone.
        const bool capacity = c.kind == UpgradeKind::Capacity, walk = c.kind == UpgradeKind::WalkSpeed,
                   supply = c.kind == UpgradeKind::SupplySpeed;
        EXPECT_EQ(s.Stack().stackLimit, limit + (capacity ? 2 : 0)) << c.what;
        EXPECT_FLOAT_EQ(s.Mover().moveSpeed, speed * (walk ? 1.1f : 1.f)) << c.what;
        // A faster supply means shorter times, so the intervals are divided by the rate: an
        // interval of 2.3 seconds would become 2.
        const float rate = supply ? 1.15f : 1.f;
        EXPECT_FLOAT_EQ(s.scene.FindObjectOfType<Areas::PopcornCollectArea>()->popcornGenerateInterval,
                        interval / rate)
            << c.what;
        EXPECT_FLOAT_EQ(s.Delivery().filmRollCollectSettings->FilmRollTruckWaitDuration(), truckWait / rate)
            << c.what;
        EXPECT_FLOAT_EQ(s.Delivery().filmRollTruck->filmRollCollectSettings->FilmRollTruckMoveDuration(),
                        truckDrive / rate)
            << c.what;
    }
}

TEST(UpgradeStationTest, AStepTheWalletCannotPayIsGreyedAndCannotBeBought) {
    StationLevel s;
    auto& station = s.Station();
    const auto& track = station.Track(UpgradeKind::Capacity);
    const int32_t limit = s.Stack().stackLimit;
    // Leaves the wallet 5 short of the first price: with a price of 50 it holds 45.
    Player::PlayerMoney::AddMoney(track.prices.at(0) - 5 - Player::PlayerMoney::CurrentMoney());
    s.StandOnPad();
    EXPECT_FALSE(track.button->interactable);
    EXPECT_EQ(track.buttonImage->color, station.greyedColor);
    // The purchase is tried twice, by a click on the greyed button and by a direct call that
    // bypasses the button, so the refusal can't rest on the button alone.
    s.Press(UpgradeKind::Capacity);
    EXPECT_FALSE(station.Buy(UpgradeKind::Capacity));
    EXPECT_EQ(station.Steps(UpgradeKind::Capacity), 0);
    EXPECT_EQ(Player::PlayerMoney::CurrentMoney(), track.prices.at(0) - 5);
    EXPECT_EQ(s.Stack().stackLimit, limit);

    // Money arriving while the panel is open lifts the grey.
    Player::PlayerMoney::AddMoney(5);
    // The button is checked after one more frame, which gives the open panel time to take in the
    // new amount.
    s.Run(1.0 / 60.0);
    EXPECT_TRUE(track.button->interactable);
    EXPECT_EQ(track.buttonImage->color, station.affordableColor);
}

TEST(UpgradeStationTest, AllStepsBoughtShowsTheMaximumAndTakesNoMore) {
    StationLevel s;
    auto& station = s.Station();
    Player::PlayerMoney::AddMoney(10000);
    s.StandOnPad();
    // Read before any purchase, as the expected limit is counted from it.
    const int32_t limit = s.Stack().stackLimit;
    // Presses once more than there are steps. With three steps the fourth press must change
    // nothing, so the limit grows by 3 times 2, which is 6.
    for (int i = 0; i < station.MaxSteps(UpgradeKind::Capacity) + 1; ++i)
        s.Press(UpgradeKind::Capacity);
    EXPECT_EQ(station.Steps(UpgradeKind::Capacity), 3);
    EXPECT_EQ(s.Stack().stackLimit, limit + 6);
    EXPECT_EQ(station.Track(UpgradeKind::Capacity).priceText->text, "MAX");
    EXPECT_FALSE(station.Track(UpgradeKind::Capacity).button->interactable);
}

TEST(UpgradeStationTest, UpgradesEndWithTheLevel) {
    StationLevel s;
    Player::PlayerMoney::AddMoney(10000);
    s.StandOnPad();
    const int32_t limit = s.Stack().stackLimit;
    // Limit and speed are taken before buying, so the same numbers serve as the expected values in
    // the next level.
    const float speed = s.Mover().moveSpeed;
    s.Press(UpgradeKind::Capacity);
    s.Press(UpgradeKind::WalkSpeed);
    ASSERT_EQ(s.Stack().stackLimit, limit + 2);

    // The frames run after the switch let the new level take its place. Station() then finds the
    // new level's station, which is why no reference to the old one is kept across this call.
    s.Levels().NextLevel();
    s.Run(0.1);
    ASSERT_EQ(s.LevelName(), "Level3");
    EXPECT_EQ(s.Station().Steps(UpgradeKind::Capacity), 0);
    EXPECT_EQ(s.Stack().stackLimit, limit);
    EXPECT_FLOAT_EQ(s.Mover().moveSpeed, speed);
    // The shared delivery settings were never touched.
    EXPECT_EQ(s.Delivery().filmRollCollectSettings.Get(),
              Engine::Resources::Load<GameSettings::SFilmRollCollectSettings>("SFilmRollCollectSettings"));
}

TEST(UpgradeStationTest, TheStepsBoughtAreStoredAndRestoredThroughTheCheckpoint) {
    StationLevel s;
    Player::PlayerMoney::AddMoney(10000);
    s.StandOnPad();
    const int32_t limit = s.Stack().stackLimit;
    // One track bought to its end, so the last step is a value the checkpoint must take back.
    const int32_t all = s.Station().MaxSteps(UpgradeKind::Capacity);
    for (int i = 0; i < all; ++i)
        s.Press(UpgradeKind::Capacity);
    ASSERT_EQ(s.Station().Steps(UpgradeKind::Capacity), all);
    s.Press(UpgradeKind::SupplySpeed);
    // This reference belongs to the station of the current level and is not used after the replay
    // below. The saved state is a separate JSON value, so it outlives that station.
    Core::CheckpointPart& part = s.Station();
    const nlohmann::json saved = part.SaveCheckpoint();
    EXPECT_EQ(part.CheckpointKey(), "upgrades/UpgradeStation");

    // Replaying brings back an unupgraded level. The limit is checked before loading, so that the
    // raised limit afterwards can only come from the checkpoint.
    s.Levels().ReplayLevel();
    s.Run(0.1);
    ASSERT_EQ(s.Stack().stackLimit, limit);
    std::string error;
    ASSERT_TRUE(static_cast<Core::CheckpointPart&>(s.Station()).LoadCheckpoint(saved, error)) << error;
    EXPECT_EQ(s.Station().Steps(UpgradeKind::Capacity), all);
    EXPECT_EQ(s.Station().Steps(UpgradeKind::SupplySpeed), 1);
    // Loading must apply the effect of the steps as well as their count, and apply it once: three
    // steps give 6 above the base limit.
    EXPECT_EQ(s.Stack().stackLimit, limit + 2 * all);
    EXPECT_EQ(s.Station().Track(UpgradeKind::Capacity).priceText->text, "MAX");

    // States that do not fit are refused and change nothing.
    for (const char* bad : {R"({"capacity": 4, "walkSpeed": 0, "supplySpeed": 0})",
                            R"({"capacity": -1, "walkSpeed": 0, "supplySpeed": 0})",
                            R"({"capacity": 1, "walkSpeed": "x", "supplySpeed": 0})", R"([1, 2, 3])"}) {
        // Cleared each round, so a message left by the previous state can't pass for this one's.
        error.clear();
        // The four states are a count above the three steps, a negative count, a text where a
        // number belongs, and an array in place of an object.
        EXPECT_FALSE(
            static_cast<Core::CheckpointPart&>(s.Station()).LoadCheckpoint(nlohmann::json::parse(bad), error))
            << bad;
        EXPECT_FALSE(error.empty()) << bad;
        // The third state has a valid capacity of 1 ahead of its bad field. Finding all steps
        // still in place shows that a refused state is not applied in part.
        EXPECT_EQ(s.Station().Steps(UpgradeKind::Capacity), all) << bad;
    }
}

} // namespace
