/*
 * Checks the static wallet: what buying, adding, the int limits and the level events do to the
 * balance, and which values are announced on the way. The fixture listens to OnMoneyUpdate and
 * keeps the values in order, so a test can compare the whole sequence and not just the final
 * balance. The wallet is reached through static calls, so cases within one test share it and reset
 * it in between.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/core/EventBus.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/player/PlayerMoney.h"

using namespace Engine;
using Project::Scripts::Core::EventBus;
using Project::Scripts::Player::PlayerMoney;

namespace {

struct PlayerMoneyTest : EconomyTest::Fixture {
    std::vector<int> announced;
    void SetUp() override {
        Fixture::SetUp();
        // The fixture's address serves as the key, so TearDown removes exactly this handler. Left
        // behind, the lambda would push into a destroyed vector on the next announcement.
        PlayerMoney::OnMoneyUpdate.Add(CallbackId::Key(this), [this](int v) { announced.push_back(v); });
    }
    void TearDown() override {
        PlayerMoney::OnMoneyUpdate.Remove(CallbackId::Key(this));
        Fixture::TearDown();
    }
};

TEST_F(PlayerMoneyTest, BuyAtTheEdgeOfTheBalance) {
    struct Case {
        int balance, price;
        bool bought;
        int after;
        std::vector<int> announced;
    };
    const Case cases[] = {
        {5, 5, true, 0, {0}}, // exactly enough
        {4, 5, false, 4, {}}, // one short: refused, nothing announced
        {9, 5, true, 4, {4}},
    };
    for (const Case& c : cases) {
        EconomyTest::ResetWallet();
        PlayerMoney::AddMoney(c.balance);
        // Filling the wallet announces a value too. Clearing here leaves only what Buy announces,
        // so the refused 4-for-5 case must end with an empty list.
        announced.clear();
        EXPECT_EQ(PlayerMoney::Buy(c.price), c.bought) << c.balance << " for " << c.price;
        EXPECT_EQ(PlayerMoney::CurrentMoney(), c.after);
        EXPECT_EQ(announced, c.announced);
    }
}

TEST_F(PlayerMoneyTest, AddAnnouncesEvenWithoutChangeAndNegativesLowerTheBalance) {
    PlayerMoney::AddMoney(3);
    PlayerMoney::AddMoney(0);
    PlayerMoney::AddMoney(-5);
    // The running balance is 3, then 3 + 0 = 3, then 3 - 5 = -2. AddMoney has no floor at zero,
    // whereas Buy refuses a price above the balance.
    EXPECT_EQ(announced, (std::vector<int>{3, 3, -2}));
    EXPECT_EQ(PlayerMoney::CurrentMoney(), -2);
}

TEST_F(PlayerMoneyTest, TheBalanceSaturatesInsteadOfWrappingRound) {
    PlayerMoney::AddMoney(INT32_MAX);
    PlayerMoney::AddMoney(10);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), INT32_MAX);
    EconomyTest::ResetWallet();
    PlayerMoney::AddMoney(INT32_MIN);
    PlayerMoney::AddMoney(-1);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), INT32_MIN);
}

TEST_F(PlayerMoneyTest, ResetZeroesThenStartAddsStartMoneyAndWinKeepsTheBalance) {
    PlayerMoney::AddMoney(7);
    SceneObject& player = MakePlayer({0, 0, 0}, 25);
    // The level manager raises the reset right after making the level, before its components start.
    EventBus::OnLevelReset.Invoke();
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 0);
    Step();
    // The 25 is added on top of the zero left by the reset. In the other order the reset would
    // wipe out the start money.
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 25);
    EventBus::OnLevelWin.Invoke();
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 25);
    announced.clear();
    EventBus::OnLevelReset.Invoke();
    EventBus::OnLevelReset.Invoke(); // already 0: announced again
    EXPECT_EQ(announced, (std::vector<int>{0, 0}));

    // A disabled wallet no longer hears the reset.
    player.SetActive(false);
    PlayerMoney::AddMoney(4);
    EventBus::OnLevelReset.Invoke();
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 4);
}

} // namespace
