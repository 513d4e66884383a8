#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavGraph.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/TextLabel.h"
#include "engine/video/VideoPlayer.h"
#include "game/GameTypes.h"
#include "game/areas/Cinema.h"
#include "game/core/EventBus.h"
#include "game/customer/CustomerManager.h"
#include "game/customer/PathfinderManager.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/managers/LevelManager.h"
#include "game/player/PlayerMoney.h"
#include "game/zones/LevelZone.h"
#include "game/zones/Zone.h"

using namespace Engine;
using namespace Project::Scripts;
using Core::EventBus;
using Player::PlayerMoney;
using Zones::Zone;

namespace {

// The level of tests/data/economy/levels/zones.json made by a real level manager; the character stands
// outside the level, off every zone. Settings: MoneyValue 1, pauses 0.4 / 2 / n, flights 0.5 s, shrink 0.2 s.
struct ZoneTest : EconomyTest::Fixture {
    Managers::LevelManager* levels = nullptr;
    SceneObject* level = nullptr;
    SceneObject* player = nullptr;
    Zone* zoneA = nullptr;
    Zone* zoneB = nullptr;
    Zone* levelZone = nullptr;
    SceneObject* row2 = nullptr;
    SceneObject* row3 = nullptr;
    std::vector<int> balances;
    std::vector<float> debitTimes;
    int zoneOpens = 0, wins = 0;

    void SetUp() override {
        Fixture::SetUp();
        Project::RegisterGameTypes();
        SceneObject& nav = scene.CreateObject("Pathfinding");
        nav.AddComponent<NavGraph>().scanOnStart = false;
        nav.AddComponent<Customer::PathfinderManager>();
        scene.CreateObject("Customers").AddComponent<Customer::CustomerManager>();
        levels = &scene.CreateObject("Managers").AddComponent<Managers::LevelManager>();
        levels->levels = {scene.System<Templates>().File("levels/zones.json")};
        player = &MakePlayer({0, 0, -10});
        EventBus::OnZoneOpen.Add(CallbackId::Key(this), [this] { ++zoneOpens; });
        EventBus::OnLevelWin.Add(CallbackId::Key(this), [this] { ++wins; });
        Step();
        level = levels->GetCurrentLevelObject();
        ASSERT_NE(level, nullptr);
        zoneA = scene.Find("ZonesLevel/Hall/ZoneA")->GetComponent<Zone>();
        zoneB = scene.Find("ZonesLevel/Hall/ZoneB")->GetComponent<Zone>();
        levelZone = scene.Find("ZonesLevel/LevelZone")->GetComponent<Zone>();
        row2 = zoneA->enabledZone.Get();
        row3 = zoneB->enabledZone.Get();
        PlayerMoney::OnMoneyUpdate.Add(CallbackId::Key(this), [this](int v) {
            balances.push_back(v);
            debitTimes.push_back(Now());
        });
    }
    void TearDown() override {
        PlayerMoney::OnMoneyUpdate.Remove(CallbackId::Key(this));
        EventBus::OnZoneOpen.Remove(CallbackId::Key(this));
        EventBus::OnLevelWin.Remove(CallbackId::Key(this));
        Fixture::TearDown();
    }
    void SetBalance(int money) {
        EconomyTest::ResetWallet();
        PlayerMoney::AddMoney(money);
        balances.clear();
        debitTimes.clear();
    }
    void StandOn(const Zone& zone) { player->GetTransform().SetPosition(zone.GetTransform().Position()); }
    void StepOff() { player->GetTransform().SetPosition({0, 0, -10}); }
    static std::string Label(const Zone& zone) { return zone.unlockMoneyText->text; }
    // Paid pieces are children of the level object.
    int PiecesInLevel() const {
        int n = 0;
        for (const auto& child : level->Children())
            if (child->Name() == "PaidMoney" && !child->DestroyRequested()) ++n;
        return n;
    }
    static int CustomerCalls(const Log::Capture& log) {
        int n = 0;
        for (const auto& line : log.Lines())
            if (line.text.find("has no customer templates") != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ZoneTest, ShortWalletPaysWhatItHasAndTheLabelFollowsTheLandings) {
    EXPECT_EQ(Label(*zoneA), "10");
    SetBalance(4);
    StandOn(*zoneA);
    StepFor(0.5f + 0.35f); // the pause, then the first pieces leave
    EXPECT_EQ(balances, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(zoneA->UnlockMoney(), 10); // debited on leaving, counted on landing
    StepFor(2.f);
    EXPECT_EQ(balances, (std::vector<int>{3, 2, 1, 0}));
    EXPECT_EQ(zoneA->UnlockMoney(), 6);
    EXPECT_EQ(Label(*zoneA), "6");
    EXPECT_EQ(PiecesInLevel(), 0); // each landed piece shrinks away
    EXPECT_TRUE(zoneA->GetSceneObject().ActiveSelf());
    EXPECT_EQ(zoneOpens, 0);

    // Money earned while standing there is not taken until the player steps off and on again.
    PlayerMoney::AddMoney(6);
    StepFor(1.f);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 6);
    StepOff();
    Step(2);
    StandOn(*zoneA);
    StepFor(3.f);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 0);
    EXPECT_EQ(zoneOpens, 1);
}

TEST_F(ZoneTest, PausesShrinkAsOneOverNAfterTheEntryPause) {
    SetBalance(10);
    StandOn(*zoneA);
    Step(2); // the contact
    const float entered = Now();
    StepFor(1.f);
    ASSERT_GE(debitTimes.size(), 4u);
    EXPECT_NEAR(debitTimes[0] - entered, 0.5f, 1.5f * Dt);
    // 0.4 / 2 = 0.2, then 0.1, then 0.0667: each at least one frame.
    EXPECT_NEAR(debitTimes[1] - debitTimes[0], 0.2f, Dt + 1e-4f);
    EXPECT_NEAR(debitTimes[2] - debitTimes[1], 0.1f, Dt + 1e-4f);
    EXPECT_NEAR(debitTimes[3] - debitTimes[2], 0.4f / 6.f, Dt + 1e-4f);
}

TEST_F(ZoneTest, LeavingDuringTheEntryPausePaysNothing) {
    SetBalance(10);
    StandOn(*zoneA);
    StepFor(0.3f);
    StepOff();
    StepFor(1.f);
    EXPECT_TRUE(balances.empty());
    EXPECT_FALSE(zoneA->WillInteract());

    // Stepping off and on within one pause: only the latest entry pays, once.
    StandOn(*zoneA);
    StepFor(0.2f);
    StepOff();
    Step(2);
    StandOn(*zoneA);
    StepFor(0.5f + 0.25f);
    EXPECT_EQ(balances, (std::vector<int>{9, 8}));
}

TEST_F(ZoneTest, AZoneThatWantsTheCharacterStandingLetsItWalkAcrossForFree) {
    // Walking slowly over the zone (1 unit per second, longer than the entry pause): without a stand-still
    // time the zone takes money on the way, with one it waits until the character stops.
    for (const float standStill : {0.f, 0.3f}) {
        StepOff();
        Step(2);
        zoneA->standStillTime = standStill;
        SetBalance(3);
        for (float x = -1.6f; x <= 0.f; x += Dt) {
            player->GetTransform().SetPosition({x, 0, 0});
            Step();
        }
        EXPECT_TRUE(zoneA->WillInteract());
        if (standStill == 0.f) {
            EXPECT_FALSE(balances.empty()) << "paid while crossing";
            continue;
        }
        EXPECT_TRUE(balances.empty()) << "nothing while walking";
        StepFor(0.24f);
        EXPECT_TRUE(balances.empty()) << "standing, but not long enough";
        StepFor(0.1f);
        EXPECT_EQ(balances, (std::vector<int>{2})) << "standing long enough";
        // Once paying, a step on the zone does not stop it.
        player->GetTransform().SetPosition({0.3f, 0, 0});
        StepFor(0.5f);
        EXPECT_EQ(balances, (std::vector<int>{2, 1, 0}));
    }
}

TEST_F(ZoneTest, PaidInFullItOpensItsCounterWhenTheLastPieceLands) {
    SetBalance(15);
    Log::Capture log;
    StandOn(*zoneA);
    // Pauses after the first: 0.2, 0.1, 0.067, 0.05, 0.04 and then one frame each; ten pieces leave by ~1.2
    // s.
    StepFor(1.2f);
    ASSERT_EQ(PlayerMoney::CurrentMoney(), 5);
    EXPECT_FALSE(row2->ActiveSelf()); // the last piece is still in the air
    EXPECT_TRUE(zoneA->GetSceneObject().ActiveSelf());
    StepFor(1.f);
    EXPECT_EQ(zoneA->UnlockMoney(), 0);
    EXPECT_TRUE(row2->ActiveSelf());
    EXPECT_FALSE(zoneA->GetSceneObject().ActiveSelf());
    EXPECT_EQ(zoneOpens, 1);
    EXPECT_TRUE(levels->IsZoneOpen());
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 5); // never more than the price
    // No movie plays: the new counter calls its chair's customer at once.
    EXPECT_EQ(CustomerCalls(log), 1);
    // The confetti plays on under the level after the zone has hidden itself.
    auto* confetti = scene.FindObjectOfType<ParticleSystem>();
    ASSERT_NE(confetti, nullptr);
    EXPECT_TRUE(confetti->IsPlaying());
    EXPECT_EQ(confetti->GetSceneObject().Parent(), level);
    StepFor(1.f);
    EXPECT_EQ(PiecesInLevel(), 0);
}

TEST_F(ZoneTest, SteppingOffMidPaymentKeepsTheLoweredPriceAndNeverOverpays) {
    SetBalance(30);
    StandOn(*zoneA);
    StepFor(0.5f + 0.35f); // three pieces have left
    StepOff();
    Step(2);
    const int left = 30 - PlayerMoney::CurrentMoney();
    EXPECT_EQ(left, 3);
    StepFor(0.3f); // no more pieces leave; those in the air land
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 30 - left);
    StepFor(0.5f);
    EXPECT_EQ(zoneA->UnlockMoney(), 10 - left);

    // Without an entry pause, stepping off and on again while pieces are in the air: those pieces count
    // as paid, so the new budget is the price minus what has landed and what is flying.
    zoneA->waitBeforeInteraction = 0.f;
    for (int i = 0; i < 2; ++i) {
        StandOn(*zoneA);
        StepFor(0.35f);
        StepOff();
        Step(1);
        EXPECT_GT(zoneA->PiecesInFlight(), 0);
    }
    StandOn(*zoneA);
    StepFor(4.f);
    EXPECT_EQ(zoneOpens, 1);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 20); // exactly the price of 10 was paid
    EXPECT_EQ(PiecesInLevel(), 0);
}

TEST_F(ZoneTest, BeforeAnyZoneOpensOnlyTheFirstZoneSteppedOnCanBePaid) {
    SetBalance(2);
    StandOn(*zoneA); // A becomes the first zone, though nothing is paid yet
    StepFor(0.2f);
    StepOff();
    Step(2);
    StandOn(*zoneB);
    StepFor(1.5f);
    EXPECT_TRUE(balances.empty());
    EXPECT_EQ(zoneB->UnlockMoney(), 2);
    StepOff();
    Step(2);

    // Once some zone of the level has opened, B accepts the player.
    EventBus::OnZoneOpen.Invoke();
    StandOn(*zoneB);
    StepFor(2.f);
    EXPECT_FALSE(zoneB->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(row3->ActiveSelf());
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 0);
}

TEST_F(ZoneTest, EnteredDuringTheMovieItDoesNothingEvenAfterTheMovieEnds) {
    SetBalance(10);
    auto* screen = zoneA->_cinema->moviePlayer.Get();
    ASSERT_NE(screen, nullptr);
    screen->GetSceneObject().SetActive(true);
    screen->Play();
    Step();
    ASSERT_TRUE(zoneA->_cinema->IsVideoPlaying());
    StandOn(*zoneA);
    StepFor(3.f); // the one-second movie ends meanwhile
    EXPECT_FALSE(zoneA->_cinema->IsVideoPlaying());
    EXPECT_TRUE(balances.empty());
}

TEST_F(ZoneTest, APaymentBegunBeforeTheMovieOpensTheCounterWithoutCallingCustomers) {
    SetBalance(10);
    Log::Capture log;
    StandOn(*zoneA);
    StepFor(0.6f); // paying
    ASSERT_FALSE(balances.empty());
    auto* screen = zoneA->_cinema->moviePlayer.Get();
    screen->GetSceneObject().SetActive(true);
    screen->Play();
    screen->duration = 30.f;
    StepFor(3.f);
    ASSERT_TRUE(zoneA->_cinema->IsVideoPlaying());
    EXPECT_TRUE(row2->ActiveSelf());
    EXPECT_EQ(zoneOpens, 1);
    EXPECT_EQ(CustomerCalls(log), 0);
}

TEST_F(ZoneTest, PayingTheLevelZoneWinsOnceAndItStaysVisible) {
    SetBalance(5);
    StandOn(*levelZone);
    StepFor(3.f);
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(zoneOpens, 0);
    EXPECT_EQ(levelZone->UnlockMoney(), 0);
    EXPECT_TRUE(levelZone->GetSceneObject().ActiveSelf());
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 2);
    EXPECT_FALSE(levelZone->_cinema);
    // The win clears the player's first zone: any zone is accepted again as the first one.
    EXPECT_TRUE(player->GetComponent<Player::PlayerZoneHolder>()->IsFirstZoneNull());
    StepFor(2.f);
    EXPECT_EQ(wins, 1);
}

} // namespace
