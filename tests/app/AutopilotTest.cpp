// The autopilot playing the shipped game: in-process on the main scene, and end to end through the
// executable's --autopilot flag.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/autopilot/Autopilot.h"
#include "app/cli/Options.h"
#include "app/support/AutopilotGame.h"
#include "app/support/Xvfb.h"
#include "debug/DebugTypes.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/data/SettingsAsset.h"
#include "engine/data/Templates.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/storage/Storage.h"
#include "game/GameTypes.h"
#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/elements/Money.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/settings/SMoneySettings.h"
#include "game/zones/Zone.h"

using namespace Project::Scripts;

namespace {

using AppTest::AutopilotGame;
using AppTest::TempFolder;

TEST(Autopilot, FlagIsParsedAndListed) {
    auto r = App::ParseOptions({"--headless", "--autopilot"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_TRUE(r.options->autopilot);
    // No arguments at all is a valid command line, and the flag is then off.
    EXPECT_FALSE(App::ParseOptions({}).options->autopilot);
    // The flag takes no value: "=yes" fails the whole parse instead of being read as true.
    EXPECT_FALSE(App::ParseOptions({"--autopilot=yes"}).options);
    EXPECT_NE(App::Usage().find(
                  "--autopilot          play the game by itself (through the same input a person uses)"),
              std::string::npos);
}

TEST(Autopilot, WinsTheFirstLevelAndGoesOnThroughTheWinPanel) {
    AutopilotGame game;
    ASSERT_TRUE(game.PlayUntil(300.0, [&] { return game.StoredLevel() >= 1; }))
        << "goal: " << game.pilot.Goal();
    EXPECT_EQ(game.pilot.ButtonsPressed(), 1);
    auto* levels = game.scene.FindObjectOfType<Managers::LevelManager>();
    // The condition is never true, so this just plays on up to the limit, giving Level2 time to
    // take the place of the finished level; the result is ignored on purpose.
    game.PlayUntil(1.0, [] { return false; });
    ASSERT_TRUE(levels->GetCurrentLevelObject());
    EXPECT_EQ(levels->GetCurrentLevelObject()->Name(), "Level2");

    // The next level is played as well: its first row sits down and orders.
    ASSERT_TRUE(game.PlayUntil(60.0, [&] {
        // Looked up afresh on each poll, since the hall belongs to the level and may be missing at
        // first.
        auto* hall = game.scene.FindObjectOfType<Areas::Cinema>();
        auto* row0 = hall ? hall->foodDropAreas.front().Get() : nullptr;
        // Needs above zero in either food are enough, as an order may be for one kind only.
        return row0 && row0->PopcornNeeds() + row0->ColaNeeds() > 0;
    }));
}

// It spends as a player does: a zone the wallet covers is paid before the next delivery, and money lying
// around is picked up first when it makes up what the wallet lacks for the next zone.
TEST(Autopilot, PaysAZoneItCanAffordAtOnceAndPicksUpTakingsThatCoverTheNextPrice) {
    AutopilotGame game;
    const int32_t piece = GameSettings::SMoneySettings::Instance().MoneyValue();
    // What the cheapest zone taking money still wants (0: none shows), and the money lying around.
    auto nextPrice = [&] {
        int32_t cheapest = 0;
        for (auto* z : game.scene.FindObjectsOfType<Zones::Zone>()) {
            const int32_t due = z->UnlockMoney() - z->PiecesInFlight() * piece;
            if (z->IsActiveAndEnabled() && !z->IgnoresEntries() && due > 0 &&
                (cheapest == 0 || due < cheapest))
                cheapest = due;
        }
        return cheapest;
    };
    auto lying = [&] {
        int32_t sum = 0;
        for (auto* m : game.scene.FindObjectsOfType<Elements::Money>()) {
            const auto* trigger = m->GetComponent<Engine::Collider>();
            if (m->IsActiveAndEnabled() && !m->IsMoneyTransferred() && trigger && trigger->Enabled())
                sum += piece;
        }
        return sum;
    };
    const auto wallet = [] { return Player::PlayerMoney::CurrentMoney(); };
    auto levelZoneShows = [&] {
        for (auto* z : game.scene.FindObjectsOfType<Zones::Zone>())
            if (z->IsLevelZone() && z->IsActiveAndEnabled()) return true;
        return false;
    };

    // Short of the next price, with takings lying around that make it up: it goes for them.
    ASSERT_TRUE(game.PlayUntil(120.0,
                               [&] {
                                   const int32_t price = nextPrice();
                                   return price > wallet() && wallet() + lying() >= price;
                               }))
        << "goal: " << game.pilot.Goal();
    EXPECT_TRUE(game.PlayUntil(0.3, [&] { return game.pilot.Goal() == "collect money"; }))
        << "goal: " << game.pilot.Goal() << ", wallet " << wallet() << ", lying " << lying();

    // On the way to serve an order with a wallet that now covers the next row's zone: it pays the zone
    // first.
    ASSERT_TRUE(game.PlayUntil(120.0,
                               [&] {
                                   return game.pilot.Goal().rfind("serve", 0) == 0 && !levelZoneShows() &&
                                          nextPrice() > wallet() + lying();
                               }))
        << "goal: " << game.pilot.Goal();
    Player::PlayerMoney::AddMoney(nextPrice() - wallet());
    EXPECT_TRUE(game.PlayUntil(0.3, [&] { return game.pilot.Goal().rfind("pay zone", 0) == 0; }))
        << "goal: " << game.pilot.Goal() << ", wallet " << wallet() << ", next price " << nextPrice();
}

// Returns the text from `start` up to the end of its line, or "" when it is absent. On a last line
// without a newline, find gives npos and substr cuts the huge length down to what is left.
std::string Line(const std::string& output, const std::string& start) {
    const size_t at = output.find(start);
    if (at == std::string::npos) return "";
    return output.substr(at, output.find('\n', at) - at);
}

// The executable with --autopilot, as a person would start it: level 1 is won within the game time.
TEST(Autopilot, TheExecutableWinsTheFirstLevelByItself) {
    // A fresh folder, so a count of 1 or more can only come from this run.
    TempFolder data("cinema-autopilot-run");
    const auto r = AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) +
                                       "' --headless --autopilot --seconds 300 --seed 1 --data-dir '" +
                                       data.path.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string summary = Line(r.output, "scene: default");
    const std::string key = "stored level count ";
    const size_t at = summary.find(key);
    // Checked before the addition below, where npos plus the key's length would wrap round to a
    // small, wrong position.
    ASSERT_NE(at, std::string::npos) << r.output;
    EXPECT_GE(std::stoi(summary.substr(at + key.size())), 1) << summary;

    // Without the flag nobody plays: nothing is won.
    TempFolder idle("cinema-autopilot-idle");
    // Its own folder again: in the first one the level won above would already be stored.
    const auto still =
        AppTest::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(CINEMA_EXE) +
                            "' --headless --seconds 60 --seed 1 --data-dir '" + idle.path.string() + "'");
    ASSERT_EQ(still.exitCode, 0) << still.output;
    EXPECT_NE(Line(still.output, "scene: default").find("stored level count 0"), std::string::npos)
        << still.output;
}

} // namespace
