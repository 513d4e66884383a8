/*
 * Takes a cinema hall through whole film cycles: customers are called to their chairs, the
 * projector and the counters are served, the movie plays, and the row pays and makes room for the
 * next one. The tests serve the projector and the counters through helpers, then step the scene
 * until a state is reached; a StepUntil result above 0 means it was reached within the limit. The
 * hall has to be built and stepped once before anything is served, because that first step brings
 * the first call of customers.
 */
#include <gtest/gtest.h>

#include "engine/render/Renderer.h"
#include "engine/ui/TextLabel.h"
#include "game/areas/HallTestScene.h"
#include "game/elements/MoneyGeneratePoint.h"

using namespace Engine;
using namespace CinemaTest;
using Project::Scripts::Areas::FoodDropArea;
using Project::Scripts::Elements::Chair;
using Project::Scripts::Elements::MoneyGeneratePoint;

namespace {

class CinemaAreaTest : public HallScene {
protected:
    // Builds the hall and runs its first frame. A test that has to change the hall before
    // customers are called uses MakeHall and steps by itself.
    void Start() {
        MakeHall();
        scene.Step(Dt);
    }
    // This and the lookups below use the result of Find unchecked, so the path must exist in the
    // hall. Objects in inactive rows are found too.
    Chair* ChairAt(const std::string& path) const { return Find(path)->GetComponent<Chair>(); }
    std::string Reel() const { return Find("Projector/Reel")->GetComponent<Animator>()->CurrentStateName(); }
    float RoomAlpha() const { return Find("Room")->GetComponent<Renderer>()->GetMaterial().Alpha(); }
    bool Shown(const std::string& path) const { return Find(path)->ActiveSelf(); }

    // Brings the projector exactly the rolls it needs and waits until they have landed.
    void ServeProjector() {
        // The stack should be empty on entry: an item that the projector does not take would keep
        // the count above 0 and fail the wait below.
        for (int i = 0; i < projector->FilmRollNeed(); ++i)
            Carry({StackType::FilmRoll});
        MoveTo(projector->GetSceneObject());
        // The stack is empty as soon as the last roll takes off, so the character can leave here
        // while the need is completed by the landing, which is waited for separately.
        ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 0; }, 2.f), 0);
        Leave();
        ASSERT_GT(StepUntil([&] { return projector->IsFilmRollComplete(); }, 1.f), 0);
    }
};

} // namespace

TEST_F(CinemaAreaTest, CallsTheChairsInTurnAndPlaysInTheLandingThatMeetsTheLastNeed) {
    Start();
    EXPECT_TRUE(ChairAt("Row0/Chair0")->CurrentCustomer());
    EXPECT_FALSE(ChairAt("Row0/Chair1")->CurrentCustomer()) << "the next chair after waitBeforeCustomerSpawn";
    ASSERT_GT(StepUntil([&] { return ChairAt("Row0/Chair1")->CurrentCustomer() != nullptr; }, 0.3f), 0);
    EXPECT_FALSE(ChairAt("Row1/Chair0")->CurrentCustomer()) << "an inactive counter is not called";
    EXPECT_TRUE(Shown("Screen/Black"));
    EXPECT_FALSE(Shown("Screen/Movie"));

    ServeProjector();
    // Half a second with only the projector served shows that its rolls alone do not start the
    // movie.
    Run(0.5f);
    EXPECT_FALSE(hall->IsVideoPlaying()) << "the counter is not served yet";

    ServeCounter(*counter);
    // Nothing steps the scene between ServeCounter and these checks, so a start that came even one
    // frame late would fail.
    EXPECT_TRUE(hall->IsVideoPlaying()) << "in the very frame of the last landing";
    EXPECT_FALSE(Shown("Screen/Black"));
    EXPECT_TRUE(Shown("Screen/Movie"));
    EXPECT_TRUE(Shown("Projector/Light"));
    EXPECT_EQ(Reel(), "Play");
    EXPECT_LT(RoomAlpha(), 0.1f) << "the fade is started, not waited for";
    Run(0.6f);
    EXPECT_NEAR(RoomAlpha(), 0.4f, 1e-3f);
}

TEST_F(CinemaAreaTest, TheVideoEndSendsTheRowToPayAndTheNextCallFollowsTheWait) {
    Start();
    ServeProjector();
    ServeCounter(*counter);
    ASSERT_TRUE(hall->IsVideoPlaying());
    // A Ref turns empty once its customer is destroyed, which the wait for both to be gone relies
    // on; a plain pointer would be left dangling.
    Ref<Project::Scripts::Customer::CustomerMover> first = ChairAt("Row0/Chair0")->CurrentCustomer();
    Ref<Project::Scripts::Customer::CustomerMover> second = ChairAt("Row0/Chair1")->CurrentCustomer();
    ASSERT_TRUE(first && second);

    ASSERT_GT(StepUntil([&] { return !hall->IsVideoPlaying(); }, 2.5f), 0);
    // The chairs, the seat count and both needs are already reset in the frame in which the movie
    // stops, before any customer has walked out.
    EXPECT_FALSE(ChairAt("Row0/Chair0")->CurrentCustomer());
    EXPECT_FALSE(ChairAt("Row0/Chair1")->CurrentCustomer());
    EXPECT_EQ(counter->SitCustomerCount(), 0);
    EXPECT_FALSE(counter->IsNeedComplete());
    EXPECT_TRUE(Shown("Screen/Black"));
    EXPECT_FALSE(Shown("Screen/Movie"));
    EXPECT_FALSE(Shown("Projector/Light"));
    EXPECT_EQ(Reel(), "Stop");
    // The next film need is open before any new customer sits.
    EXPECT_FALSE(projector->IsFilmRollComplete());
    EXPECT_TRUE(Shown("Projector/Badge"));
    EXPECT_EQ(Find("Projector/Badge/Label")->GetComponent<TextLabel>()->text,
              std::to_string(projector->FilmRollNeed()));

    // Brackets the 1 s wait: two frames before its end the chair is still empty, and the call has
    // to come within the next four frames.
    Run(1.f - 2 * Dt); // waitAfterMovieEnds
    EXPECT_FALSE(ChairAt("Row0/Chair0")->CurrentCustomer());
    ASSERT_GT(StepUntil([&] { return ChairAt("Row0/Chair0")->CurrentCustomer() != nullptr; }, 4 * Dt), 0);
    EXPECT_NEAR(RoomAlpha(), 0.f, 1e-3f);

    // Each customer of the row pays one piece and walks out.
    auto* generator = Find("MoneyGenerator")->GetComponent<MoneyGeneratePoint>();
    ASSERT_GT(StepUntil([&] { return !first && !second; }, 15.f), 0);
    // Two customers with one piece each move the index from 0 to 2.
    EXPECT_EQ(generator->CurrentPositionIndex(), 2);
    EXPECT_TRUE(ChairAt("Row0/Chair0")->CurrentCustomer()) << "the new row is on its way";
}

TEST_F(CinemaAreaTest, InactiveCountersTakeNoPartButTheirChairsLearnThePaymentPoint) {
    Start();
    Chair* hidden = ChairAt("Row1/Chair0");
    EXPECT_EQ(hidden->MoneyDropTarget(), Find("PayPoint"));
    EXPECT_EQ(hidden->MoneyGenerator(), Find("MoneyGenerator")->GetComponent<MoneyGeneratePoint>());

    ServeProjector();
    ServeCounter(*counter);
    ASSERT_TRUE(hall->IsVideoPlaying()) << "only active counters are waited for";
    ASSERT_GT(StepUntil([&] { return !hall->IsVideoPlaying(); }, 2.5f), 0);
    // Two seconds reach past the 1 s pause after the movie, so the hall's next call has also
    // passed over the hidden counter.
    Run(2.f);
    EXPECT_FALSE(hidden->CurrentCustomer());
    EXPECT_EQ(counter1->SitCustomerCount(), 0);
}

TEST_F(CinemaAreaTest, AHallWithoutActiveCountersNeverPlays) {
    MakeHall();
    // The row has to be inactive before the first step, since that step would already call its
    // customers.
    Find("Row0")->SetActive(false);
    scene.Step(Dt);
    ServeProjector();
    Run(1.f);
    EXPECT_FALSE(hall->IsVideoPlaying());
    // Called customers are created as children of the manager, so an empty list means none was
    // ever called.
    EXPECT_TRUE(manager->GetSceneObject().Children().empty()) << "no customer was called";
}

TEST_F(CinemaAreaTest, ACounterOpenedBeforeTheMovieMustBeServedToo) {
    Start();
    ServeProjector();
    // What an unlock zone does when it opens the row while no movie plays.
    Find("Row1")->SetActive(true);
    // The hall made its call in Start, while this row was still inactive, so the newly opened
    // counter has to call its own customers.
    counter1->CallCustomersToChairs();
    ServeCounter(*counter);
    Run(0.5f);
    EXPECT_FALSE(hall->IsVideoPlaying());

    // With the projector and the first counter done, this is the last open need and its last
    // landing starts the movie.
    ServeCounter(*counter1);
    EXPECT_TRUE(hall->IsVideoPlaying());
    ASSERT_GT(StepUntil([&] { return !hall->IsVideoPlaying(); }, 2.5f), 0);
    EXPECT_FALSE(ChairAt("Row1/Chair0")->CurrentCustomer()) << "sent off with the others";
    EXPECT_FALSE(counter1->IsNeedComplete());
}
