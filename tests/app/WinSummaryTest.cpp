// The win panel of a level the autopilot wins: what the level earned, the time it took, the next level's
// halls, and the HUD out of the way until the next level starts.
#include <gtest/gtest.h>

#include "app/support/AutopilotGame.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/EventBus.h"
#include "game/player/PlayerMoney.h"
#include "game/ui/WinSummary.h"

using namespace Project::Scripts;

namespace {

// Adds up what comes in and ignores what is spent: from a balance of 50, reports of 80, 30 and 45
// make 30 + 15 = 45 earned. The balance has to be set before the first report, or the money
// already held would count as earned.
struct Earnings {
    int32_t earned = 0, balance = 0;
    void OnMoney(int32_t now) {
        if (now > balance) earned += now - balance;
        balance = now;
    }
};

TEST(WinSummary, TheWinPanelTellsTheEarningsTheTimeAndTheNextLevelsHallsWithTheHudHidden) {
    AppTest::AutopilotGame game;
    game.PlayUntil(0.05, [] { return false; }); // the level has started, with the start money
    auto* summary = game.scene.FindObjectOfType<UI::WinSummary>();
    ASSERT_TRUE(summary && summary->earnedText);
    Engine::SceneObject* panel = summary->earnedText->GetSceneObject().Parent(); // the win panel
    // Shows that the path finds the button while the level runs, so that finding nothing there
    // after the win means it is hidden, not that the path is wrong.
    ASSERT_NE(game.scene.Find("ProgressUI/CampaignButton"), nullptr);
    Earnings money;
    money.balance = Player::PlayerMoney::CurrentMoney();
    Player::PlayerMoney::OnMoneyUpdate.Add(&money, &Earnings::OnMoney);
    // The level has already run for about 0.05 s here, which the 0.1 s tolerance on the time below
    // leaves room for.
    const double start = Engine::Time::TimeSinceStartPrecise();
    ASSERT_TRUE(game.PlayUntil(600.0, [&] { return panel->ActiveSelf(); })) << game.pilot.Goal();
    // The event was given the address of a local, so the listener goes before that local does;
    // this also ends the count at the win.
    Player::PlayerMoney::OnMoneyUpdate.Remove(&money, &Earnings::OnMoney);
    const double took = Engine::Time::TimeSinceStartPrecise() - start;

    EXPECT_EQ(panel->Name(), "WinPanel");
    EXPECT_EQ(summary->Earned(), money.earned);
    EXPECT_GT(money.earned, 0);
    EXPECT_EQ(summary->earnedText->text, "Earned $" + std::to_string(money.earned));
    EXPECT_NEAR(summary->Seconds(), took, 0.1);
    EXPECT_EQ(summary->timeText->text, "Time " + UI::WinSummary::Clock(summary->Seconds()));
    EXPECT_EQ(summary->nextText->text, "Next: Level 2");
    // Level 2: one hall of three rows.
    const auto& halls = summary->preview->GetSceneObject().Children();
    ASSERT_EQ(halls.size(), 1u);
    EXPECT_EQ(halls.front()->Children().size(), 3u);
    for (const auto& element : summary->hud)
        EXPECT_FALSE(element->ActiveSelf()) << element->Name();
    EXPECT_FALSE(game.scene.Find("ProgressUI/CampaignButton")) << "the HUD's star button sits over the title";
    // What the panel and the stars over it show lies side by side, nothing over another.
    std::vector<std::pair<std::string, Engine::Rect>> shown;
    // Takes direct children only, and skips those that show nothing: inactive ones, ones without a
    // rectangle and texts that are empty.
    auto collect = [&](const char* path) {
        Engine::SceneObject* parent = game.scene.Find(path);
        ASSERT_NE(parent, nullptr) << path;
        for (const auto& child : parent->Children()) {
            const auto* rect = child->GetComponent<Engine::RectTransform>();
            const auto* text = child->GetComponent<Engine::Text>();
            if (child->ActiveSelf() && rect && (!text || !text->text.empty()))
                shown.emplace_back(child->Name(), rect->GetScreenRect());
        }
    };
    collect("UI/WinPanel");
    collect("ProgressUI/WinStars");
    // With few or no elements collected, the overlap check below would pass without proving
    // anything.
    ASSERT_GE(shown.size(), 10u);
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Engine::Rect &a = shown[i].second, &b = shown[j].second;
            // Two rectangles are apart when one ends before the other begins, on either axis.
            // Touching edges are allowed: one from x 0 to 100 and one starting at 100 do not
            // overlap.
            const bool apart = a.min.x + a.size.x <= b.min.x || b.min.x + b.size.x <= a.min.x ||
                               a.min.y + a.size.y <= b.min.y || b.min.y + b.size.y <= a.min.y;
            EXPECT_TRUE(apart) << shown[i].first << " and " << shown[j].first << " overlap";
        }

    // Next: the HUD comes back with the new level.
    ASSERT_TRUE(game.PlayUntil(10.0, [&] { return game.StoredLevel() == 1 && !panel->ActiveSelf(); }));
    game.PlayUntil(0.1, [] { return false; });
    for (const auto& element : summary->hud)
        EXPECT_TRUE(element->ActiveSelf()) << element->Name();
}

TEST(WinSummary, TheClockShowsMinutesAndTwoDigitSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // 59.9 shows that fractions are cut off, as rounding would give 1:00; 61 needs the padded
    // zero, and a negative time counts as zero.
    for (const Case c : {Case{0.0, "0:00"}, Case{59.9, "0:59"}, Case{61.0, "1:01"}, Case{600.5, "10:00"},
                         Case{-3.0, "0:00"}})
        EXPECT_EQ(UI::WinSummary::Clock(c.seconds), c.text) << c.seconds;
}

} // namespace
