// The shipped hall and customer templates: they load, their references are wired, and a hall plays a
// whole show with the shipped customers.
#include <gtest/gtest.h>

#include "game/GameTypes.h"

#include "engine/anim/Animator.h"
#include "engine/ui/TextLabel.h"
#include "game/areas/HallTestScene.h"
#include "game/customer/CustomerAnimator.h"
#include "game/elements/MoneyGeneratePoint.h"
#include "game/ui/CustomerNeedsPresenter.h"
#include "toolkit/ToolkitTypes.h"

using namespace Engine;
using namespace CinemaTest;
using Project::Scripts::Customer::CustomerMover;
using Project::Scripts::Elements::Chair;

namespace {

const char* const CustomerFiles[] = {"templates/customer_a.json", "templates/customer_b.json",
                                     "templates/customer_c.json", "templates/customer_d.json"};

class HallTemplateTest : public HallScene {
protected:
    // The base set-up runs first because it makes the manager whose customer list is replaced
    // here. The root is set before the first CustomerTemplate call, so the relative paths above
    // resolve in the shipped assets folder.
    void SetUp() override {
        HallScene::SetUp();
        Project::RegisterGameTypes(); // the shipped settings folder holds every game settings asset
        Resources::Reset();
        Resources::SetRoot(CINEMA_ASSETS_DIR);
        // Emptied first, so that only the four shipped customers can walk into the hall.
        manager->customerTemplates.clear();
        for (const char* file : CustomerFiles)
            manager->customerTemplates.push_back(CustomerTemplate(file));
    }
};

} // namespace

TEST_F(HallTemplateTest, CustomersCarryTheirWalkerAndTheThreeStates) {
    for (const auto& customer : manager->customerTemplates) {
        ASSERT_TRUE(customer);
        EXPECT_TRUE(customer->customerAnimator);
        EXPECT_NE(customer->GetComponent<NavAgent>(), nullptr);
        EXPECT_NE(customer->GetComponent<DestinationFollower>(), nullptr);
        const Animator* animator = customer->GetSceneObject().GetComponentInChildren<Animator>(true);
        ASSERT_NE(animator, nullptr);
        for (const char* state : {"Walking", "SittingIdle", "Idle"})
            EXPECT_TRUE(animator->HasState(state)) << state;
        EXPECT_EQ(animator->entryState, "Walking");
    }
}

TEST_F(HallTemplateTest, TheHallIsWiredAndPlaysAShowWithTheShippedCustomers) {
    // Made here and not through MakeHall, which finds the projector and counters by object path.
    // This test takes them from the hall's own references, so a broken reference fails it.
    hallObject = &Instantiate(templates.Load("templates/hall.json"), Vec3(0.f), Math::Identity());
    hall = hallObject->GetComponent<Project::Scripts::Areas::Cinema>();
    ASSERT_NE(hall, nullptr);
    // An assertion, since rows 0 and 1 are indexed further down.
    ASSERT_EQ(hall->foodDropAreas.size(), 3u);
    for (const auto& area : hall->foodDropAreas) {
        ASSERT_TRUE(area);
        EXPECT_EQ(area->chairs.size(), 3u);
        for (const auto& chair : area->chairs) {
            ASSERT_TRUE(chair);
            EXPECT_TRUE(chair->chairFoodPoint && chair->customerPoint && chair->customerSitPoint);
        }
        // Rows 1 and on can still be closed and inactive at this point, so the search passes true
        // to reach their badges too.
        const auto* badge =
            area->GetSceneObject().GetComponentInChildren<Project::Scripts::UI::CustomerNeedsPresenter>(true);
        ASSERT_NE(badge, nullptr);
        // The badge must point back at its own row; one wired to a neighbour would show the wrong
        // order.
        EXPECT_EQ(badge->foodDropArea.Get(), area.Get());
        EXPECT_TRUE(badge->bgObject && badge->colaNeedsText && badge->popcornNeedsText);
        EXPECT_TRUE(area->GetComponent<BoxCollider>()->IsTrigger()) << "the row object carries its counter";
    }
    EXPECT_TRUE(hall->filmRollDropArea && hall->filmRollDropArea->needsText &&
                hall->filmRollDropArea->rollDropPoint);
    EXPECT_TRUE(hall->blackScreen && hall->moviePlayer && hall->moneyPaymentPoint &&
                hall->cinemaRoomRenderer && hall->filmRollAnimation && hall->cinemaLight);
    ASSERT_TRUE(hall->moneyGeneratePoint);
    EXPECT_TRUE(hall->moneyGeneratePoint->moneyTemplate);
    EXPECT_EQ(hall->moneyGeneratePoint->moneyGeneratePoints.size(), 6u);
    EXPECT_FALSE(hall->moviePlayer->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(hall->foodDropAreas[0]->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(hall->foodDropAreas[1]->GetSceneObject().ActiveInHierarchy()) << "opened by unlock zones";

    projector = hall->filmRollDropArea.Get();
    counter = hall->foodDropAreas[0].Get();
    // Set before the first frame starts the hall. With a movie of 1 s, the 2 s wait for its end
    // below is enough.
    hall->moviePlayer->duration = 1.f;
    scene.Step(Dt);

    // The need is read again on each pass. It holds still because the character is parked away
    // from the projector while it picks up the rolls.
    for (int i = 0; i < projector->FilmRollNeed(); ++i)
        Carry({StackType::FilmRoll});
    MoveTo(projector->GetSceneObject());
    ASSERT_GT(StepUntil([&] { return projector->IsFilmRollComplete(); }, 3.f), 0);
    Leave();
    // One customer for each of the row's three chairs. The order is read only after this, when the
    // whole row is seated.
    ASSERT_GT(StepUntil([&] { return counter->SitCustomerCount() == 3; }, 20.f), 0) << "the row sits down";
    for (int i = 0; i < counter->PopcornNeeds(); ++i)
        Carry({StackType::Popcorn});
    for (int i = 0; i < counter->ColaNeeds(); ++i)
        Carry({StackType::Cola});
    MoveTo(counter->GetSceneObject());
    // The rolls are already in, so the row's food is the last thing the show waits for.
    ASSERT_GT(StepUntil([&] { return hall->IsVideoPlaying(); }, 4.f), 0);
    Leave();
    ASSERT_GT(StepUntil([&] { return !hall->IsVideoPlaying(); }, 2.f), 0);
    // Three customers pay at one point each, so the index stops at 3, short of the end of the six
    // points.
    ASSERT_GT(StepUntil([&] { return hall->moneyGeneratePoint->CurrentPositionIndex() == 3; }, 20.f), 0)
        << "every customer of the row pays";
}
