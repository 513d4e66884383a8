/*
 * Exercises Activity, an on/off state whose changes are approved by lists of callbacks and
 * announced to listeners. TryStart and TryStop poll the approvers, while ForceStart and ForceStop
 * go ahead without them; both routes end in the same listeners and timestamps. Times are read from
 * the global engine clock, which the fixture resets around each of its tests and moves by hand.
 * The last tests cover the variant with a parameter, which keeps the value of the latest start
 * that took effect.
 */
#include "toolkit/activities/Activity.h"

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

using Engine::CallbackId;
using Engine::Log;
using Engine::LogLevel;

namespace {

// Compared with the logged warning, so it has to follow the wording used by Activity.
const char* kNoTryer =
    "[Activity] - You tried to start an activity which has no tryer (if no one checks if the "
    "activity can start, it won't start).";

// Builds approvers that each note their index in called and give their fixed answer; {true, false}
// polled to the end leaves {0, 1}. The list holds a reference to called, which must therefore
// outlive it.
TryerDelegate Answers(std::vector<bool> answers, std::vector<int>& called) {
    TryerDelegate list;
    // The cast in the capture matters: indexing a vector<bool> yields a proxy into answers, which
    // is gone once this function returns, so the lambda has to store a real bool.
    for (size_t i = 0; i < answers.size(); ++i)
        list.Add(CallbackId::Of(nullptr, i + 1), [&called, i, a = static_cast<bool>(answers[i])] {
            called.push_back(static_cast<int>(i));
            return a;
        });
    return list;
}

class ActivityTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Time::Reset(); }
    void TearDown() override { Engine::Time::Reset(); }
    // Advances add up: 2 and then 1 put the clock at 3.
    static void Advance(float seconds) { Engine::Time::BeginFrame(seconds); }

    Activity<> activity;
    int starts = 0;
    int stops = 0;
    // Each counter's own address serves as its listener key. Registering these listeners also
    // makes the start and stop times move, which tests that read those times depend on.
    void CountListeners() {
        activity.AddStartListener(CallbackId::Key(&starts), [this] { ++starts; });
        activity.AddStopListener(CallbackId::Key(&stops), [this] { ++stops; });
    }
};

TEST_F(ActivityTest, TryStartWithoutApproversWarnsOnEveryCallAndForceStartStarts) {
    CountListeners();
    Log::Capture log;
    EXPECT_FALSE(activity.TryStart(false));
    // The true argument permits restarting an active activity; it does not stand in for a missing
    // approver.
    EXPECT_FALSE(activity.TryStart(true));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kNoTryer));
    EXPECT_FALSE(activity.IsActive());
    activity.ForceStart(false);
    EXPECT_TRUE(activity.IsActive());
    EXPECT_EQ(starts, 1);
}

// One polling scenario: the approvers' answers, whether the start succeeds, and the indices
// expected to be asked. For {true, false, true} that is {0, 1}, as the first refusal ends the
// poll.
struct PollCase {
    std::vector<bool> answers;
    bool started;
    std::vector<int> called;
};

class ActivityPollTest : public ::testing::TestWithParam<PollCase> {};

TEST_P(ActivityPollTest, ApproversAreAskedInOrderUntilTheFirstNo) {
    const PollCase& c = GetParam();
    std::vector<int> called;
    Activity<> a;
    a.SetStartTryer(Answers(c.answers, called));
    EXPECT_EQ(a.TryStart(false), c.started);
    EXPECT_EQ(a.IsActive(), c.started);
    EXPECT_EQ(called, c.called);
}

INSTANTIATE_TEST_SUITE_P(Cases, ActivityPollTest,
                         ::testing::Values(PollCase{{true}, true, {0}}, PollCase{{false}, false, {0}},
                                           PollCase{{true, false, true}, false, {0, 1}},
                                           PollCase{{true, true, true}, true, {0, 1, 2}},
                                           PollCase{{false, true}, false, {0}}));

TEST_F(ActivityTest, ActiveActivityRestartsOnlyWithBypass) {
    std::vector<int> called;
    activity.SetStartTryer(Answers({true}, called));
    CountListeners();
    EXPECT_TRUE(activity.TryStart(false));
    EXPECT_FALSE(activity.TryStart(false));
    EXPECT_EQ(called.size(), 1u) << "an active activity is refused before the approvers are asked";
    Advance(2.f);
    EXPECT_TRUE(activity.TryStart(true));
    EXPECT_EQ(starts, 2);
    EXPECT_FLOAT_EQ(activity.LastStartTime(), 2.f);
    // Without the bypass even a forced start leaves an active activity alone, so the count stays
    // at 2.
    activity.ForceStart(false);
    EXPECT_EQ(starts, 2);
    Advance(1.f);
    activity.ForceStart(true);
    EXPECT_EQ(starts, 3);
    EXPECT_FLOAT_EQ(activity.LastStartTime(), 3.f);
}

TEST_F(ActivityTest, TryStopNeedsStopApproversAndForceStopDoesNot) {
    CountListeners();
    activity.ForceStart();
    Log::Capture log;
    // With no stop approvers the stop is refused, just as a start would be, but without a warning.
    EXPECT_FALSE(activity.TryStop());
    EXPECT_TRUE(log.Lines().empty()) << "refusing a stop is silent";
    EXPECT_TRUE(activity.IsActive());

    std::vector<int> called;
    activity.SetStopTryer(Answers({false}, called));
    EXPECT_FALSE(activity.TryStop());
    EXPECT_TRUE(activity.IsActive());
    // Setting a tryer replaces the previous list; if it were added to it, the earlier refusal
    // would still block this stop.
    activity.SetStopTryer(Answers({true}, called));
    Advance(4.f);
    EXPECT_TRUE(activity.TryStop());
    EXPECT_FALSE(activity.IsActive());
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(activity.LastEndTime(), 4.f);
    EXPECT_FALSE(activity.TryStop()) << "not active";

    activity.ForceStart();
    // An empty list would make TryStop refuse, which shows that ForceStop does not consult it.
    activity.SetStopTryer({});
    activity.ForceStop();
    EXPECT_FALSE(activity.IsActive());
    EXPECT_EQ(stops, 2);
}

TEST_F(ActivityTest, ForceStopOnAnInactiveActivityDoesNothing) {
    CountListeners();
    activity.ForceStart();
    activity.ForceStop();
    const float end = activity.LastEndTime();
    // The clock moves on so that a second stop, if it wrongly took effect, would show up as a
    // later end time.
    Advance(5.f);
    activity.ForceStop();
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(activity.LastEndTime(), end);
}

TEST_F(ActivityTest, TimesMoveOnlyWithListenersAndAfterThem) {
    std::vector<int> called;
    activity.SetStartTryer(Answers({true}, called));
    activity.SetStopTryer(Answers({true}, called));
    Advance(1.f);
    EXPECT_TRUE(activity.TryStart(false));
    EXPECT_EQ(activity.LastStartTime(), 0.f) << "no start listeners: the time stays";
    EXPECT_TRUE(activity.TryStop());
    EXPECT_EQ(activity.LastEndTime(), 0.f);

    // Starts at -1 because 0 is the expected reading; a listener that never ran would otherwise
    // pass unnoticed.
    float seenDuringCall = -1.f;
    activity.AddStartListener(CallbackId::Key(&seenDuringCall),
                              [&] { seenDuringCall = activity.LastStartTime(); });
    Advance(1.f);
    EXPECT_TRUE(activity.TryStart(false));
    EXPECT_EQ(seenDuringCall, 0.f) << "a listener sees the previous time";
    EXPECT_FLOAT_EQ(activity.LastStartTime(), 2.f);
}

// The active flag is set before the listeners run, so an exception leaves the activity active. It
// also ends the round: the listener added second is not called.
TEST_F(ActivityTest, FailingListenerPropagatesAndTheActiveFlagStays) {
    activity.AddStartListener(CallbackId::Key(nullptr), [] { throw std::runtime_error("listener failed"); });
    int later = 0;
    activity.AddStartListener(CallbackId::Key(&later), [&] { ++later; });
    EXPECT_THROW(activity.ForceStart(), std::runtime_error);
    EXPECT_TRUE(activity.IsActive());
    EXPECT_EQ(later, 0);
}

TEST_F(ActivityTest, ListenersAddedFromManyThreadsAreAllKept) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    GTEST_SKIP() << "the browser build has no threads";
#endif
    constexpr int kThreads = 8, kPerThread = 200;
    // A plain int is enough, since the threads only register listeners and the calls happen after
    // the joins, on this thread. All 8 * 200 = 1600 registrations share one key, so an equal key
    // must not replace an earlier listener.
    int calls = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < kPerThread; ++i)
                activity.AddStartListener(CallbackId::Key(&calls), [&] { ++calls; });
        });
    for (auto& t : threads)
        t.join();
    activity.ForceStart();
    EXPECT_EQ(calls, kThreads * kPerThread);
}

TEST(ParameterActivityTest, ParameterIsKeptOnlyWhenTheStartIsApproved) {
    Activity<int> a;
    std::vector<int> asked;
    TryerList<int> approvers;
    approvers.Add(CallbackId::Key(&asked), [&](int p) {
        asked.push_back(p);
        return p > 0;
    });
    a.SetStartTryer(approvers);
    // The same list approves starts and stops, so asked records both kinds of poll in order.
    a.SetStopTryer(approvers);
    EXPECT_FALSE(a.TryStart(-1));
    EXPECT_EQ(a.Parameter(), 0);
    EXPECT_TRUE(a.TryStart(5));
    EXPECT_EQ(a.Parameter(), 5);
    EXPECT_FALSE(a.TryStart(6)) << "no restart for a parameter activity";
    // Ignored because the activity is already active: 7 is not stored, and the parameter stays 5
    // through the stop that follows.
    a.ForceStart(7);
    EXPECT_EQ(a.Parameter(), 5);
    EXPECT_TRUE(a.TryStop());
    EXPECT_EQ(asked, (std::vector<int>{-1, 5, 5})) << "the stop approvers see the current parameter";
    EXPECT_EQ(a.Parameter(), 5);
    // Now inactive, the forced start is accepted and stores 9 without asking the approvers.
    a.ForceStart(9);
    EXPECT_EQ(a.Parameter(), 9);
}

TEST(ParameterActivityTest, TryStartWithoutApproversWarns) {
    Activity<std::string> a;
    Log::Capture log;
    EXPECT_FALSE(a.TryStart("x"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, kNoTryer));
    EXPECT_EQ(a.Parameter(), "");
}

} // namespace
