/*
 * Checks how the projector takes film rolls from the character's stack and counts them down to a
 * completed need. Two counts run side by side: TempFilmRollNeed falls when a roll leaves the
 * stack, while the label and IsFilmRollComplete follow the landings. Tests fix the need in Start,
 * fill the stack with Carry, and read what is left through Kinds, one letter per item from bottom
 * to top.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "game/areas/HallTestScene.h"

using namespace Engine;
using namespace CinemaTest;

namespace {

class FilmRollDropAreaTest : public HallScene {
protected:
    // The interval has to be set between building the hall and the first step, which draws the
    // need from it. The upper bound is exclusive, so {3, 4} always gives 3.
    void Start(glm::ivec2 need) {
        MakeHall();
        projector->filmRollNeedInterval = need;
        scene.Step(Dt);
        badge = Find("Projector/Badge");
        label = Find("Projector/Badge/Label")->GetComponent<TextLabel>();
    }
    void Enter() { MoveTo(projector->GetSceneObject()); }

    SceneObject* badge = nullptr;
    TextLabel* label = nullptr;
};

constexpr StackType Roll = StackType::FilmRoll;
constexpr StackType Pop = StackType::Popcorn;

} // namespace

TEST_F(FilmRollDropAreaTest, TakesTheTopmostRollsUpToTheNeedAndCountsThemAsTheyLand) {
    Start({3, 4});
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_EQ(label->text, "3");
    EXPECT_FALSE(projector->IsFilmRollComplete());

    Carry({Roll, Pop, Roll, Roll, Roll, Pop});
    Enter();
    // Waiting for a count of 5 stops right after the first roll is taken: RPRRRP loses the roll
    // below the top popcorn and becomes RPRRP.
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 5; }, 0.2f), 0);
    EXPECT_EQ(Kinds(), "RPRRP") << "the topmost roll, from under the popcorn";
    EXPECT_EQ(label->text, "3") << "a roll in flight has not arrived yet";

    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 3; }, 0.5f), 0);
    EXPECT_EQ(Kinds(), "RPP");
    // Three rolls have left the stack, so nothing more may be taken, although none has been
    // counted as landed.
    EXPECT_EQ(projector->TempFilmRollNeed(), 0);
    EXPECT_EQ(label->text, "3") << "the label lags behind the rolls leaving the stack";

    ASSERT_GT(StepUntil([&] { return label->text == "2"; }, 0.5f), 0);
    EXPECT_FALSE(projector->IsFilmRollComplete());
    ASSERT_GT(StepUntil([&] { return projector->IsFilmRollComplete(); }, 0.5f), 0);
    EXPECT_EQ(label->text, "0");
    EXPECT_FALSE(badge->ActiveSelf());

    Run(0.6f); // still inside with a roll: the passes go on and take nothing
    EXPECT_EQ(Kinds(), "RPP");
    EXPECT_TRUE(projector->IsPlayerIn());
}

TEST_F(FilmRollDropAreaTest, NothingToTakeEndsTheLoopUntilTheCharacterEntersAgain) {
    Start({2, 3});
    Enter();
    // This pass finds nothing and ends the loop, so the items handed over afterwards stay on the
    // stack until the next entry.
    Run(0.2f); // empty stack
    Carry({Pop});
    Run(0.3f);
    EXPECT_EQ(Kinds(), "P") << "food only";
    Carry({Roll});
    Run(0.5f);
    EXPECT_EQ(Kinds(), "PR") << "standing still does not look again";

    Leave();
    // Some frames have to run outside the area; leaving and entering without a step between them
    // would never show the character outside.
    Run(0.1f);
    Enter();
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 1; }, 0.2f), 0);
    EXPECT_EQ(Kinds(), "P");
    // One roll of the need of 2 was taken, so one is still open.
    EXPECT_EQ(projector->TempFilmRollNeed(), 1);
}

TEST_F(FilmRollDropAreaTest, RollsInFlightLandAndCompleteTheNeedAfterTheCharacterLeft) {
    Start({2, 3});
    Carry({Roll, Roll});
    Enter();
    // The stack is empty while the last roll is still in the air, which is the moment at which the
    // character has to leave for this test.
    ASSERT_GT(StepUntil([&] { return stack->GetStackCount() == 0; }, 0.5f), 0);
    Leave();
    scene.Step(Dt);
    EXPECT_FALSE(projector->IsFilmRollComplete());
    ASSERT_GT(StepUntil([&] { return projector->IsFilmRollComplete(); }, 0.5f), 0);
    EXPECT_FALSE(projector->IsPlayerIn());
    EXPECT_EQ(label->text, "0");
    EXPECT_FALSE(badge->ActiveSelf());
}

TEST_F(FilmRollDropAreaTest, ANeedOfZeroIsNeverCompletedAndIsWarnedAbout) {
    // The capture has to exist before Start, because the warning is logged while the hall is being
    // set up.
    Log::Capture log;
    Start({0, 1});
    EXPECT_TRUE(log.Contains(LogLevel::Warning,
                             "FilmRollDropArea 'Projector': filmRollNeedInterval can draw a "
                             "need of 0, which never completes"));
    // The label reads 0 just as it does after a completed need, but the need stays open and a
    // carried roll is not taken.
    EXPECT_EQ(label->text, "0");
    Carry({Roll});
    Enter();
    Run(0.6f);
    EXPECT_EQ(Kinds(), "R");
    EXPECT_FALSE(projector->IsFilmRollComplete());
}
