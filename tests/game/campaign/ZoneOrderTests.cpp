// The zones of every shipped level, paid by standing on them: one zone shows at a time along the rows'
// chain, so the first zone stepped on is always a row's; the level zone shows only once every row of the
// level is open; paying the zones in whatever order they allow wins; and no kind of price falls from one
// level to the next.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "game/areas/Cinema.h"
#include "game/areas/FoodDropArea.h"
#include "game/core/EventBus.h"
#include "game/player/PlayerMoney.h"
#include "game/staff/HireZone.h"
#include "game/upgrades/UpgradeStation.h"
#include "game/zones/LevelZone.h"
#include "tests/game/campaign/CampaignScene.h"

using namespace Project::Scripts;

namespace {

constexpr int LevelCount = 12;

// What a level asks, in the order its zones showed.
struct Prices {
    std::vector<int32_t> rows; // row zones, in chain order
    std::vector<int32_t> hires;
    int32_t level = 0;
    std::vector<std::vector<int32_t>> upgrades; // per upgrade, its steps
};

struct ZoneLevel : CampaignTest::CampaignScene {
    explicit ZoneLevel(int level) : CampaignScene(level - 1) {
        Core::EventBus::OnLevelWin.Add(this, &ZoneLevel::OnWin);
    }
    ~ZoneLevel() { Core::EventBus::OnLevelWin.Remove(this, &ZoneLevel::OnWin); }
    void OnWin() { ++wins; }

    bool EveryRowOpen() {
        for (Areas::Cinema* hall : scene.FindObjectsOfType<Areas::Cinema>())
            for (const auto& row : hall->foodDropAreas)
                if (!row || !row->GetSceneObject().ActiveInHierarchy()) return false;
        return true;
    }
    Zones::LevelZone& LevelZone() { return *scene.FindObjectOfType<Zones::LevelZone>(true); }
    // Pays the showing zones in an order drawn from `seed` until the level is won, checking at every step
    // that only one row zone shows and that the level zone shows exactly when every row is open.
    Prices PlayToWin(unsigned seed) {
        Prices prices;
        if (auto* station = scene.FindObjectOfType<Upgrades::UpgradeStation>())
            for (auto kind : {Upgrades::UpgradeKind::Capacity, Upgrades::UpgradeKind::WalkSpeed,
                              Upgrades::UpgradeKind::SupplySpeed})
                prices.upgrades.push_back(station->Track(kind).prices);
        std::map<const Zones::Zone*, bool> seen;
        std::mt19937 draw(seed);
        for (int paid = 0; wins == 0 && paid < 40; ++paid) {
            const auto showing = ShowingZones();
            int rowZones = 0;
            for (Zones::Zone* z : showing) {
                const bool hire = dynamic_cast<Staff::HireZone*>(z) != nullptr;
                const bool win = z == &LevelZone();
                rowZones += !hire && !win;
                if (seen.emplace(z, true).second) {
                    if (win)
                        prices.level = z->UnlockMoney();
                    else
                        (hire ? prices.hires : prices.rows).push_back(z->UnlockMoney());
                }
            }
            for (Zones::Zone* z : scene.FindObjectsOfType<Zones::Zone>())
                EXPECT_GT(z->UnlockMoney(), 0) << "a paid zone shows again: " << z->GetSceneObject().Name();
            EXPECT_LE(rowZones, 1) << "row zones showing side by side, after " << paid << " payments";
            EXPECT_EQ(LevelZone().GetSceneObject().ActiveInHierarchy(), EveryRowOpen())
                << "after " << paid << " payments";
            if (showing.empty()) {
                ADD_FAILURE() << "no zone shows and the level is not won, after " << paid << " payments";
                break;
            }
            Zones::Zone& next = *showing[std::uniform_int_distribution<size_t>(0, showing.size() - 1)(draw)];
            EXPECT_TRUE(PayZone(next)) << next.GetSceneObject().Name();
        }
        return prices;
    }

    int wins = 0;
};

class ZoneOrder : public ::testing::TestWithParam<int> {};

TEST_P(ZoneOrder, OneRowZoneShowsAtATimeAndTheLevelZoneOnlyOnceEveryRowIsOpen) {
    for (unsigned seed : {1u, 2u}) {
        ZoneLevel s(GetParam());
        ASSERT_EQ(s.LevelName(), "Level" + std::to_string(GetParam()));
        // At the start a single zone shows, a row's: the first zone stepped on can always be paid.
        const auto first = s.ShowingZones();
        ASSERT_EQ(first.size(), 1u);
        EXPECT_EQ(dynamic_cast<Staff::HireZone*>(first.front()), nullptr);
        EXPECT_FALSE(s.LevelZone().GetSceneObject().ActiveInHierarchy());
        s.PlayToWin(seed);
        EXPECT_EQ(s.wins, 1) << "seed " << seed;
        EXPECT_TRUE(s.EveryRowOpen());
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ZoneOrder, ::testing::Range(1, LevelCount + 1),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// The k-th price of a kind in one level is at least the k-th of the level before, and over the campaign
// every kind at least doubles, so a player sees prices grow.
TEST(CampaignPrices, NoKindOfPriceFallsFromOneLevelToTheNext) {
    Prices before, first;
    for (int level = 1; level <= LevelCount; ++level) {
        ZoneLevel s(level);
        const Prices now = s.PlayToWin(1);
        ASSERT_EQ(s.wins, 1) << "level " << level;
        auto rising = [&](const std::vector<int32_t>& a, const std::vector<int32_t>& b, const char* kind) {
            for (size_t k = 0; k < std::min(a.size(), b.size()); ++k)
                EXPECT_GE(b[k], a[k]) << kind << " " << k << " of level " << level;
        };
        rising(before.rows, now.rows, "row zone");
        rising(before.hires, now.hires, "hire zone");
        EXPECT_GE(now.level, before.level) << "level zone of level " << level;
        if (!before.upgrades.empty()) {
            ASSERT_EQ(now.upgrades.size(), before.upgrades.size()) << "level " << level;
            for (size_t u = 0; u < now.upgrades.size(); ++u)
                rising(before.upgrades[u], now.upgrades[u], "upgrade step");
        }
        if (first.rows.empty()) first.rows = now.rows;
        if (first.hires.empty()) first.hires = now.hires;
        if (first.level == 0) first.level = now.level;
        if (first.upgrades.empty()) first.upgrades = now.upgrades;
        before = now;
    }
    ASSERT_FALSE(first.rows.empty() || first.hires.empty() || first.upgrades.empty());
    EXPECT_GE(before.rows.front(), 2 * first.rows.front()) << "row zone";
    EXPECT_GE(before.hires.front(), 2 * first.hires.front()) << "hire zone";
    EXPECT_GE(before.level, 2 * first.level) << "level zone";
    for (size_t u = 0; u < first.upgrades.size(); ++u)
        EXPECT_GE(before.upgrades[u].front(), 2 * first.upgrades[u].front()) << "upgrade " << u;
}

} // namespace
