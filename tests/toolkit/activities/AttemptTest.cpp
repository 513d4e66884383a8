/*
 * Checks Attempt, a single action that runs its listeners when its tryers allow it. Unlike an
 * activity's approvers, the tryers are all called and the last answer decides. Without a tryer the
 * attempt fails, and the execution time moves after the listeners, provided there are some.
 */
#include "toolkit/activities/Attempt.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using Engine::CallbackId;

namespace {

struct DecideCase {
    std::vector<bool> answers;
    bool happened;
};

class AttemptDecideTest : public ::testing::TestWithParam<DecideCase> {};

TEST_P(AttemptDecideTest, EveryTryerIsCalledAndTheLastDecides) {
    const DecideCase& c = GetParam();
    std::vector<size_t> called;
    TryerDelegate tryer;
    // The cast copies the answer out of the vector<bool> proxy, so each lambda owns its value.
    for (size_t i = 0; i < c.answers.size(); ++i)
        tryer.Add(CallbackId::Of(nullptr, i + 1), [&called, i, a = static_cast<bool>(c.answers[i])] {
            called.push_back(i);
            return a;
        });
    Attempt<> attempt;
    attempt.SetTryer(tryer);
    int executed = 0;
    attempt.AddListener(CallbackId::Key(&executed), [&] { ++executed; });
    EXPECT_EQ(attempt.Try(), c.happened);
    EXPECT_EQ(executed, c.happened ? 1 : 0);
    EXPECT_EQ(called.size(), c.answers.size()) << "no early stop";
}

// {true, false} fails and {false, true} succeeds, which rules out both "all must agree" and "one
// is enough".
INSTANTIATE_TEST_SUITE_P(Cases, AttemptDecideTest,
                         ::testing::Values(DecideCase{{true, false}, false}, DecideCase{{false, true}, true},
                                           DecideCase{{true}, true}, DecideCase{{false}, false}));

TEST(AttemptTest, WithoutTryerItFails) {
    Attempt<> attempt;
    int executed = 0;
    attempt.AddListener(CallbackId::Key(&executed), [&] { ++executed; });
    EXPECT_FALSE(attempt.Try());
    attempt.SetTryer(TryerDelegate{[] { return true; }});
    EXPECT_TRUE(attempt.Try());
    // An empty list brings back the initial state, so the attempt fails again and the listener
    // count stays at 1.
    attempt.SetTryer({});
    EXPECT_FALSE(attempt.Try());
    EXPECT_EQ(executed, 1);
}

TEST(AttemptTest, ExecutionTimeMovesAfterTheListenersAndOnlyWithThem) {
    // The clock is global and there is no fixture here, so the test resets it at both ends.
    Engine::Time::Reset();
    Attempt<> attempt;
    attempt.SetTryer(TryerDelegate{[] { return true; }});
    Engine::Time::BeginFrame(1.f);
    EXPECT_TRUE(attempt.Try());
    EXPECT_EQ(attempt.LastExecutionTime(), 0.f);
    float seen = -1.f;
    attempt.AddListener(CallbackId::Key(&seen), [&] { seen = attempt.LastExecutionTime(); });
    // The clock reaches 2, yet the listener still reads 0, because the time is stored after it
    // returns.
    Engine::Time::BeginFrame(1.f);
    EXPECT_TRUE(attempt.Try());
    EXPECT_EQ(seen, 0.f);
    EXPECT_FLOAT_EQ(attempt.LastExecutionTime(), 2.f);
    Engine::Time::Reset();
}

TEST(AttemptTest, ArgumentsReachTheTryersAndTheListeners) {
    Attempt<int, std::string> attempt;
    Attempt<int, std::string>::GenericTryerDelegate tryer;
    tryer.Add(CallbackId::Key(nullptr), [](int n, std::string s) { return n > 0 && !s.empty(); });
    attempt.SetTryer(tryer);
    std::vector<std::string> heard;
    attempt.AddListener(CallbackId::Key(&heard),
                        [&](int n, std::string s) { heard.push_back(s + std::to_string(n)); });
    EXPECT_FALSE(attempt.Try(0, "a"));
    EXPECT_TRUE(attempt.Try(2, "b"));
    // Removal goes by the same key as the adding. The next attempt still succeeds, since the
    // result depends on the tryers and not on having listeners, but "c3" is not heard.
    attempt.RemoveListener(CallbackId::Key(&heard));
    EXPECT_TRUE(attempt.Try(3, "c"));
    EXPECT_EQ(heard, std::vector<std::string>{"b2"});

    Attempt<float> one;
    one.SetTryer(TryerList<float>{[](float f) { return f > 1.f; }});
    EXPECT_TRUE(one.Try(2.f));
    EXPECT_FALSE(one.Try(0.5f));
}

} // namespace
