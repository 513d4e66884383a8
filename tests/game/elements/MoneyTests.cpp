/*
 * Follows a piece of money from the point that spawns it to the credit in the wallet. A touch by
 * the character starts a hop of 0.5 s, then a flight of 1 s towards the money display, and arrival
 * adds 1 to the balance. The fixture builds the generator from JSON, registers a display as the
 * target and records each announced balance with its time. Steps last a fixed 0.02 s, so moments
 * inside the hop or the flight can be picked exactly. The later tests move the display or raise a
 * level win on the way.
 */
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "game/core/EventBus.h"
#include "game/elements/EconomyTestSupport.h"
#include "game/elements/Money.h"
#include "game/elements/MoneyGeneratePoint.h"
#include "game/elements/MoneyModel.h"
#include "game/managers/UIManager.h"

using namespace Engine;
using namespace Project::Scripts;
using Elements::Money;
using Elements::MoneyGeneratePoint;
using Player::PlayerMoney;

namespace {

// A hall's payment point with three spawn points, and a money display that is not under a canvas (so its
// world position is the transform's).
constexpr const char* GeneratorJson = R"({
  "name": "PaymentPoint", "position": [0, 0, 0],
  "components": [ { "type": "MoneyGeneratePoint", "moneyTemplate": { "template": "templates/money.json" },
                    "moneyGeneratePoints": [ { "ref": "P0" }, { "ref": "P1" }, { "ref": "P2" } ] } ],
  "children": [ { "name": "P0", "position": [0, 0, 0] }, { "name": "P1", "position": [3, 0, 0] },
                { "name": "P2", "position": [6, 0, 0] } ] })";

// The two vectors grow together: entry i of each comes from the same announcement.
struct MoneyTest : EconomyTest::Fixture {
    SceneObject* generatorObject = nullptr;
    MoneyGeneratePoint* generator = nullptr;
    SceneObject* display = nullptr;
    std::vector<int> announced;
    std::vector<float> creditTimes;

    void SetUp() override {
        Fixture::SetUp();
        auto& proto = scene.System<Templates>().LoadFromText("generator.json", GeneratorJson);
        generatorObject = &Instantiate(proto);
        generator = generatorObject->GetComponent<MoneyGeneratePoint>();
        display = &scene.CreateObject("MoneyDisplay");
        display->GetTransform().SetPosition({0, 10, 20});
        auto& ui = scene.CreateObject("UI").AddComponent<Managers::UIManager>();
        ui.moneyUI = &display->AddComponent<RectTransform>();
        // Added after the base set-up, so the announcements of its wallet reset are not recorded.
        // The event is static and outlives the fixture, so the key is needed later to take the
        // listener off.
        PlayerMoney::OnMoneyUpdate.Add(CallbackId::Key(this), [this](int v) {
            announced.push_back(v);
            creditTimes.push_back(Now());
        });
        Step();
    }
    // The wallet announces its start money when the character starts; only credits matter here.
    void Forget() {
        announced.clear();
        creditTimes.clear();
    }
    void TearDown() override {
        // Must come before the base tear-down, which changes the wallet again and would call into
        // this fixture.
        PlayerMoney::OnMoneyUpdate.Remove(CallbackId::Key(this));
        Fixture::TearDown();
    }
};

TEST_F(MoneyTest, GeneratorUsesItsPointsCyclicallyAndNeverResetsTheCursor) {
    // Seven pieces on three points: piece i uses point i modulo 3, so the seventh, with index 6,
    // is back at x = 0 while the cursor goes on to 7.
    const float expectedX[] = {0, 3, 6, 0, 3, 6, 0};
    for (float x : expectedX) {
        Money* piece = generator->GenerateMoney();
        ASSERT_NE(piece, nullptr);
        // The piece hangs under the generator and not under the spawn point, which gives only the
        // position.
        EXPECT_EQ(piece->GetSceneObject().Parent(), generatorObject);
        EXPECT_TRUE(Math::Equal(piece->GetTransform().Position(), Vec3(x, 0, 0))) << "expected x " << x;
    }
    EXPECT_EQ(generator->CurrentPositionIndex(), 7);
}

// A customer pays piecesPerCustomer pieces, on the next points in turn; a count below one still pays one.
TEST_F(MoneyTest, ACustomerPaysItsPiecesPerCustomer) {
    // The expected index is a running total, as the generator is kept between cases: 3, then 3 + 1
    // = 4, then 0 and -2 pay one each for 5 and 6, then 6 + 2 = 8.
    const struct { int32_t pieces; int expectedIndex; } cases[] = {{3, 3}, {1, 4}, {0, 5}, {-2, 6}, {2, 8}};
    for (const auto& c : cases) {
        generator->piecesPerCustomer = c.pieces;
        generator->PayForCustomer();
        EXPECT_EQ(generator->CurrentPositionIndex(), c.expectedIndex) << "pieces " << c.pieces;
    }
    // Three children are the spawn points from the JSON; the other eight are the pieces paid.
    EXPECT_EQ(static_cast<int>(generatorObject->Children().size()), 3 + 8);
}

TEST_F(MoneyTest, GeneratorWithoutPointsWarnsAndSpawnsNothing) {
    // An empty list leaves nothing to choose from, so the call gives null and the cursor must not
    // advance.
    generator->moneyGeneratePoints.clear();
    Log::Capture log;
    EXPECT_EQ(generator->GenerateMoney(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(generator->CurrentPositionIndex(), 0);
}

TEST_F(MoneyTest, StillDisplayCreditsOnceAfterHopPlusFlight) {
    Money* piece = generator->GenerateMoney();
    // The piece is destroyed once it is credited, so its end is checked through a Ref, which then
    // tests false, and not through the raw pointer.
    Ref<SceneObject> pieceObject(piece->GetSceneObject());
    Step();
    // The character touches it; later the engine reports a second contact while the piece is in the air.
    SceneObject& player = MakePlayer({0, 0, 0});
    Step();
    // Drops the start-money announcement, so that the list holds credits alone.
    Forget();
    const float contact = Now();
    // The contact switches the piece's own collider off, which is why the second contact below is
    // made by calling the handler directly.
    EXPECT_FALSE(piece->GetComponent<Collider>()->Enabled());
    StepFor(0.8f);
    // At 0.8 s the hop is over and the flight is about 0.3 s old. A second pick-up started here
    // would credit twice or shift the credit time.
    piece->OnTriggerEnter(*player.GetComponent<Collider>());
    StepFor(3.f);
    ASSERT_EQ(announced, (std::vector<int>{1}));
    EXPECT_FALSE(pieceObject);
    // Hop 0.5 s + flight 1.0 s, within a frame or two of tween and routine hand-over.
    EXPECT_NEAR(creditTimes[0] - contact, 1.5f, 2.5f * Dt);
    EXPECT_EQ(PlayerMoney::CurrentMoney(), 1);
}

TEST_F(MoneyTest, OnlyTheCharacterPicksAPieceUp) {
    Money* piece = generator->GenerateMoney();
    Step();
    SceneObject& customer = scene.CreateObject("Customer");
    // This object has a collider but neither the "Player" tag nor a wallet, so touching it must
    // leave the piece as it was.
    customer.AddComponent<SphereCollider>().SetRadius(0.3f);
    Step(3);
    EXPECT_TRUE(piece->GetComponent<Collider>()->Enabled());
    EXPECT_FALSE(Tweens::IsTweening(piece->GetSceneObject()));
}

TEST_F(MoneyTest, HopKeepsHeightAndLandsWithinTheRadius) {
    // The landing spot is bounded but not fixed, so eight pieces are tried instead of one.
    for (int i = 0; i < 8; ++i) {
        Money* piece = generator->GenerateMoney();
        piece->GetTransform().SetPosition({0, 0.25f, 0});
        Step();
        // Running the hop routine directly, without a contact, means no flight follows, so no
        // tween may be left once 0.7 s have passed.
        piece->StartRoutine(piece->MoneySpillRoutine());
        StepFor(0.7f);
        const Vec3 p = piece->GetTransform().Position();
        EXPECT_FLOAT_EQ(p.y, 0.25f);
        EXPECT_LE(glm::length(Vec2(p.x, p.z)), 2.f + 1e-5f);
        EXPECT_FALSE(Tweens::IsTweening(piece->GetSceneObject()));
    }
}

// One display move and what the piece must report after its first check of the target.
struct RetargetCase {
    float displayMove; // how far the display moves during the flight
    int retargetsAfterFirstCheck;
    float durationAfterFirstCheck;
};

class MoneyRetargetTest : public MoneyTest, public ::testing::WithParamInterface<RetargetCase> {};

TEST_P(MoneyRetargetTest, RetargetsOnlyBeyondTheTolerance) {
    const RetargetCase c = GetParam();
    Money* piece = generator->GenerateMoney();
    Step();
    // The character stands 80 units away, so no real contact occurs. Its extra collider belongs to
    // the tagged object and is handed to the piece by hand, which fixes the moment the hop begins.
    Collider& probe = MakePlayer({80, 0, 0}).AddComponent<SphereCollider>();
    Step();
    Forget();
    piece->OnTriggerEnter(probe);
    StepFor(0.5f + 2 * Dt); // the hop; the flight has begun
    ASSERT_TRUE(Tweens::IsTweening(piece->GetSceneObject()));
    display->GetTransform().SetPosition(display->GetTransform().Position() + Vec3(c.displayMove, 0, 0));
    // This stretch takes in one check of the display's position; the next check falls in the
    // following 0.25 s.
    StepFor(0.25f);
    EXPECT_EQ(piece->RetargetCount(), c.retargetsAfterFirstCheck);
    EXPECT_FLOAT_EQ(piece->FlightDuration(), c.durationAfterFirstCheck);
    if (c.retargetsAfterFirstCheck > 0) {
        StepFor(0.25f);
        EXPECT_EQ(piece->RetargetCount(), 2);
        // The duration after the n-th retarget is 1 / (2n): 0.5 s after the first and 0.25 s after
        // the second. The count reaches 2 although the display moved once.
        EXPECT_FLOAT_EQ(piece->FlightDuration(), 1.f / (2.f * 2.f));
    }
    StepFor(2.f);
    EXPECT_EQ(announced, (std::vector<int>{1}));
}

// A move of exactly 0.5 is still tolerated and keeps the 1 s flight, while 0.6 causes a retarget.
INSTANTIATE_TEST_SUITE_P(Tolerance, MoneyRetargetTest,
                         ::testing::Values(RetargetCase{0.5f, 0, 1.f}, RetargetCase{0.6f, 1, 0.5f}));

TEST_F(MoneyTest, LevelWinStopsAFlyingPieceWhereItIsAndItNeverCredits) {
    Money* piece = generator->GenerateMoney();
    Step();
    Collider& probe = MakePlayer({80, 0, 0}).AddComponent<SphereCollider>();
    Step();
    Forget();
    piece->OnTriggerEnter(probe);
    StepFor(1.f); // hop done, half-way through the flight
    Core::EventBus::OnLevelWin.Invoke();
    // Read straight after the event with no frame between, so any later drift shows up.
    const Vec3 stoppedAt = piece->GetTransform().Position();
    // The flight had about 0.5 s left, so a tween still running would have arrived and credited by
    // now.
    StepFor(2.f);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(piece->IsMoneyTransferred());
    EXPECT_TRUE(Math::Equal(piece->GetTransform().Position(), stoppedAt));
    EXPECT_FALSE(piece->GetComponent<MeshRenderer>()->Enabled());
}

TEST_F(MoneyTest, LevelWinDuringTheHopStartsNoFlight) {
    Money* piece = generator->GenerateMoney();
    Step();
    Collider& probe = MakePlayer({80, 0, 0}).AddComponent<SphereCollider>();
    Step();
    Forget();
    piece->OnTriggerEnter(probe);
    // 0.2 s lies inside the 0.5 s hop, so the win has to stop the step from hop to flight, not
    // only a flight under way.
    StepFor(0.2f);
    Core::EventBus::OnLevelWin.Invoke();
    StepFor(2.f);
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(Tweens::IsTweening(piece->GetSceneObject()));
}

} // namespace
