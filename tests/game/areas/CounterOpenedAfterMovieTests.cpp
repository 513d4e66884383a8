// A counter opened by a zone in the pause after a movie calls its customers at once; the hall's own call
// after the pause leaves it alone, so each chair seats one customer and every one of them is sent out after
// the next movie.
#include <gtest/gtest.h>

#include "game/areas/HallTestScene.h"
#include "game/customer/CustomerMover.h"
#include "toolkit/extensions/TransformExtensions.h"

using namespace Engine;
using namespace CinemaTest;
using Project::Scripts::Areas::FoodDropArea;
using Project::Scripts::Customer::CustomerMover;
using Project::Scripts::Elements::Chair;

namespace {

class CounterOpenedAfterMovieTest : public HallScene {
protected:
    void ServeProjector() {
        for (int i = 0; i < projector->FilmRollNeed(); ++i)
            Carry({StackType::FilmRoll});
        MoveTo(projector->GetSceneObject());
        ASSERT_GT(StepUntil([&] { return projector->IsFilmRollComplete(); }, 3.f), 0);
        Leave();
    }
    size_t Customers() const { return scene.FindObjectsOfType<CustomerMover>().size(); }
};

TEST_F(CounterOpenedAfterMovieTest, TheHallDoesNotCallItAgainSoEverySeatHasOneCustomer) {
    MakeHall();
    scene.Step(Dt);
    ServeProjector();
    ServeCounter(*counter, 10.f);
    ASSERT_TRUE(hall->IsVideoPlaying());
    ASSERT_GT(StepUntil([&] { return !hall->IsVideoPlaying(); }, 5.f), 0);

    // What a zone paid in full now does: show the counter and call its customers, as no movie plays.
    Toolkit::TransformExtensions::Show(counter1->GetSceneObject().GetTransform().Parent()->Object());
    counter1->StartRoutine(counter1->CallCustomersToChairsRoutine());
    Chair& chair = *counter1->chairs.front();
    Ref<CustomerMover> first = chair.CurrentCustomer();
    ASSERT_TRUE(first);

    // The hall's own call after waitAfterMovieEnds reaches the new counter as well.
    Run(3.f);
    EXPECT_EQ(chair.CurrentCustomer(), first.Get()) << "the chair keeps the customer it called";
    ServeCounter(*counter1, 10.f);
    EXPECT_EQ(counter1->SitCustomerCount(), static_cast<int>(counter1->chairs.size()));
    // Row0's leavers are gone by now: one customer per chair of the two rows.
    ASSERT_GT(
        StepUntil([&] { return Customers() == counter->chairs.size() + counter1->chairs.size(); }, 20.f), 0);

    // After the next movie every one of them leaves; nobody stays behind on a seat.
    ServeProjector();
    ServeCounter(*counter, 10.f);
    ASSERT_TRUE(hall->IsVideoPlaying());
    ASSERT_GT(StepUntil([&] { return !hall->IsVideoPlaying(); }, 5.f), 0);
    EXPECT_GT(StepUntil([&] { return !first; }, 20.f), 0) << "sent out, paid and gone";
    EXPECT_GT(
        StepUntil([&] { return Customers() == counter->chairs.size() + counter1->chairs.size(); }, 20.f), 0)
        << "only the next rows' customers remain";
}

} // namespace
