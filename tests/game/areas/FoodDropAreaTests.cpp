/*
 * Checks how a counter takes popcorn and cola from the character's stack and passes them to the
 * customers of its row. The order is drawn once both chairs are taken; then the trigger opens,
 * items leave the stack from the top, and each landing lowers the open needs until the order is
 * served. The fixture writes every callback into one string, so a single comparison covers which
 * callbacks came, their numbers and their order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "game/areas/HallTestScene.h"

using namespace Engine;
using namespace CinemaTest;

namespace {

constexpr StackType Roll = StackType::FilmRoll;
constexpr StackType Pop = StackType::Popcorn;
constexpr StackType Cola = StackType::Cola;

class FoodDropAreaTest : public HallScene {
protected:
    // Intervals and listeners have to be in place before the first step sets the hall going. Upper
    // bounds are exclusive, so {2, 3} and {1, 2} always order 2 popcorn and 1 cola.
    void Start(glm::ivec2 popcorn, glm::ivec2 cola) {
        MakeHall();
        counter->popcornNeedsInterval = popcorn;
        counter->colaNeedsInterval = cola;
        counter->OnSetCustomerNeeds.Add(CallbackId::Key(this), [this] { events += "order;"; });
        counter->OnNeedsUpdate.Add(CallbackId::Key(this), [this](int p, int c) {
            events += "left " + std::to_string(p) + " " + std::to_string(c) + ";";
        });
        counter->OnNeedsComplete.Add(CallbackId::Key(this), [this] { events += "served;"; });
        scene.Step(Dt);
        trigger = counter->GetComponent<BoxCollider>();
    }
    // Compares with exactly 2, the chairs of Row0; a second call without a send-off takes the
    // count beyond that.
    bool RowSeated() const { return counter->SitCustomerCount() == 2; }
    SceneObject* FoodPoint(int chair) const { return Find("Row0/Chair" + std::to_string(chair) + "/Food"); }

    std::string events;
    BoxCollider* trigger = nullptr;
};

} // namespace

TEST_F(FoodDropAreaTest, OpensWhenTheRowIsSeatedAndSendsTheOrderToTheChairsInTurn) {
    Start({2, 3}, {1, 2});
    EXPECT_FALSE(trigger->Enabled()) << "closed before the first order";
    Carry({Pop, Cola, Pop});
    // The character arrives before the order exists, so the hand-over later has to begin without a
    // new entry.
    MoveTo(counter->GetSceneObject());
    Run(0.5f);
    EXPECT_EQ(Kinds(), "PCP");

    ASSERT_GT(StepUntil([&] { return counter->SitCustomerCount() == 1; }, 6.f), 0);
    EXPECT_EQ(events, "");
    // Items leave the stack and are destroyed on landing, so they are held by Ref: the index still
    // names the item in flight, and an empty Ref shows that it has landed.
    std::vector<Ref<SceneObject>> items;
    for (const auto& s : stack->Stackables())
        items.emplace_back(&s->GetSceneObject());

    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 3.f), 0);
    EXPECT_EQ(events, "order;left 2 1;");
    EXPECT_TRUE(trigger->Enabled());
    EXPECT_FALSE(counter->IsNeedComplete());

    // The character already stands there: the topmost food goes first, to the second chair first.
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 2; }, 0.2f), 0);
    // Three items go to chairs 1, 0 and 1: the turn starts at the last chair and comes round again
    // after the first.
    EXPECT_EQ(items[2]->Parent(), FoodPoint(1));
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 1; }, 0.2f), 0);
    EXPECT_EQ(items[1]->Parent(), FoodPoint(0));
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 0; }, 0.2f), 0);
    EXPECT_EQ(items[0]->Parent(), FoodPoint(1));
    // The temporary need falls when an item leaves the stack, the real one when it lands. Without
    // the first, more items than ordered could be taken while others are in flight.
    EXPECT_EQ(counter->TempPopcornNeeds(), 0);
    EXPECT_EQ(counter->PopcornNeeds(), 2) << "nothing has landed yet";

    ASSERT_GT(StepUntil([&] { return counter->IsNeedComplete(); }, 0.5f), 0);
    // The numbers fall in the order of departure: popcorn, cola, popcorn take 2 1 to 1 1, 1 0 and
    // 0 0, and "served;" follows the last update.
    EXPECT_EQ(events, "order;left 2 1;left 1 1;left 1 0;left 0 0;served;");
    EXPECT_FALSE(items[0]) << "landed items are gone";
}

TEST_F(FoodDropAreaTest, TakesTheWantedKindFromUnderTheOtherAndKeepsPassingWhileNothingFits) {
    // These intervals leave one possible order: no popcorn and 2 cola.
    Start({0, 1}, {2, 3});
    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 6.f), 0);
    Carry({Cola, Pop, Roll});
    MoveTo(counter->GetSceneObject());
    // The single cola lies at the bottom, so the search has to go past the roll and the popcorn to
    // reach it.
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 2; }, 0.2f), 0);
    EXPECT_EQ(Kinds(), "PR") << "the roll is skipped and the unwanted popcorn passed over";

    // Long enough for the cola to land and for further passes to find nothing. Unlike the
    // projector's drop area, the counter does not end its loop here.
    Run(0.6f);
    EXPECT_EQ(Kinds(), "PR") << "no cola carried: nothing is taken";
    EXPECT_EQ(events, "order;left 0 2;left 0 1;");
    EXPECT_FALSE(counter->IsNeedComplete());

    Carry({Cola}); // while the character still stands there, the loop still runs
    ASSERT_GT(StepUntil([&] { return counter->IsNeedComplete(); }, 1.f), 0);
    EXPECT_EQ(Kinds(), "PR");
    EXPECT_EQ(events, "order;left 0 2;left 0 1;left 0 0;served;");
}

TEST_F(FoodDropAreaTest, AnEmptyOrderIsNeverServedAndIsWarnedAbout) {
    // Has to be created before Start so that the warning logged during setup is captured.
    Log::Capture log;
    Start({0, 1}, {0, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "FoodDropArea 'Counter': popcornNeedsInterval and colaNeedsInterval "
                             "can draw an empty order, which never completes"));
    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 6.f), 0);
    // Both needs are 0 from the start, yet no "served;" follows, and the items offered below stay
    // on the stack.
    EXPECT_EQ(events, "order;left 0 0;");
    Carry({Pop, Cola});
    MoveTo(counter->GetSceneObject());
    Run(0.6f);
    EXPECT_EQ(Kinds(), "PC");
    EXPECT_FALSE(counter->IsNeedComplete());
}

TEST_F(FoodDropAreaTest, ASecondCallWithoutASendOffDrawsNoSecondOrder) {
    Start({2, 3}, {1, 2});
    ASSERT_GT(StepUntil([&] { return RowSeated(); }, 6.f), 0);
    counter->CallCustomersToChairs();
    // SitCustomerCount counts sittings rather than chairs, so two more customers on the same two
    // chairs raise it to 4.
    ASSERT_GT(StepUntil([&] { return counter->SitCustomerCount() == 4; }, 6.f), 0);
    // The order was drawn when the count reached 2; the later arrivals add neither an order nor an
    // update.
    EXPECT_EQ(events, "order;left 2 1;");
}
