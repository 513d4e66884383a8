/*
 * Exercises Message, which keeps an ordered list of callbacks and runs them when Send is called.
 * Listeners are registered either as an object with a member function or as a lambda under an
 * address key, and the tests read back what was recorded to check order, removal, clearing and
 * failure. LastCallTime depends on the engine clock, which is shared by the process, so the
 * fixture resets it around each test.
 */
#include "toolkit/messages/Message.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

using Engine::CallbackId;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    void A() { calls.push_back("A"); }
    void B() { calls.push_back("B"); }
    void Args(int i, std::string s, float f) {
        // The float is cut to a whole number, so the call (4, "-", 9.f) is recorded as "4-9".
        calls.push_back(std::to_string(i) + s + std::to_string(static_cast<int>(f)));
    }
};

class MessageTest : public ::testing::Test {
protected:
    // Time scale and frame time outlive a test; without the reset, a scale of 2 would leak into
    // the next one.
    void SetUp() override { Engine::Time::Reset(); }
    void TearDown() override { Engine::Time::Reset(); }
};

TEST_F(MessageTest, SendCallsListenersInOrderWithDuplicates) {
    Recorder r;
    Message<> m;
    m.AddListener(&r, &Recorder::A);
    m.AddListener(&r, &Recorder::B);
    m.AddListener(&r, &Recorder::A);
    m.Send();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(MessageTest, RemoveTakesTheMostRecentOccurrenceAndIgnoresUnknown) {
    Recorder r, other;
    Message<> m;
    m.AddListener(&r, &Recorder::A);
    m.AddListener(&r, &Recorder::B);
    m.AddListener(&r, &Recorder::A);
    m.RemoveListener(&r, &Recorder::A);
    m.Send();
    // From A, B, A the last A goes. Taking the first one instead would leave B, A.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"A", "B"}));

    m.RemoveListener(&other, &Recorder::A); // never added
    m.RemoveListener(&r, &Recorder::A);
    m.RemoveListener(&r, &Recorder::A); // second removal of the same listener: nothing left to take
    r.calls.clear();
    m.Send();
    EXPECT_EQ(r.calls, (std::vector<std::string>{"B"}));
    EXPECT_EQ(m.ListenerCount(), 1u);
}

TEST_F(MessageTest, LastCallTimeFollowsSendsThatReachAListener) {
    Message<> m;
    Engine::Time::BeginFrame(1.5f);
    m.Send(); // no listener: time stays
    EXPECT_EQ(m.LastCallTime(), 0.f);

    int calls = 0;
    // A lambda cannot be compared with another, so the address given as key is what identifies
    // this listener for removal.
    m.AddListener(CallbackId::Key(&calls), [&] { ++calls; });
    m.Send();
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(m.LastCallTime(), 1.5f);

    Engine::Time::SetTimeScale(2.f);
    Engine::Time::BeginFrame(1.f); // scaled: 1.5 + 2
    m.Clear();
    m.Send();
    EXPECT_FLOAT_EQ(m.LastCallTime(), 1.5f) << "Clear keeps the time of the last send";
    // Clear dropped the listener, and a send that reaches no one does not move the time, so one
    // must be added again before 3.5 can show up.
    m.AddListener(CallbackId::Key(&calls), [&] { ++calls; });
    m.Send();
    EXPECT_FLOAT_EQ(m.LastCallTime(), 3.5f);
}

TEST_F(MessageTest, ListenerAddedOrRemovedDuringSendWaitsForTheNextSend) {
    Message<> m;
    std::vector<std::string> calls;
    int key = 0;
    m.AddListener(CallbackId::Key(&calls), [&] {
        calls.push_back("first");
        m.AddListener(CallbackId::Key(&key), [&] { calls.push_back("added"); });
        m.RemoveListener(CallbackId::Key(&calls)); // removes itself, still the second listener runs now
    });
    m.AddListener(CallbackId::Key(&m), [&] { calls.push_back("second"); });
    m.Send();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    calls.clear();
    m.Send();
    // The first send removed "first" and appended "added" behind "second", which gives this order
    // on the next send.
    EXPECT_EQ(calls, (std::vector<std::string>{"second", "added"}));
}

TEST_F(MessageTest, FailingListenerStopsTheSendAndReachesTheSender) {
    Message<int> m;
    std::vector<int> seen;
    m.AddListener(CallbackId::Key(&seen), [&](int v) { seen.push_back(v); });
    m.AddListener(CallbackId::Key(&m), [](int) { throw std::runtime_error("listener failed"); });
    // This listener would record -7; its absence from the result shows that the exception ended
    // the send before the third call.
    m.AddListener(CallbackId::Key(nullptr), [&](int v) { seen.push_back(-v); });
    EXPECT_THROW(m.Send(7), std::runtime_error);
    EXPECT_EQ(seen, std::vector<int>{7});
}

TEST_F(MessageTest, TypedMessagesPassTheirArguments) {
    Recorder r;
    Message<int, std::string, float> m3;
    m3.Send(1, "x", 2.f); // empty: nothing happens
    m3.AddListener(&r, &Recorder::Args);
    m3.Send(4, "-", 9.f);
    EXPECT_EQ(r.calls, std::vector<std::string>{"4-9"});

    Message<std::string, int> m2;
    std::string got;
    m2.AddListener(CallbackId::Key(&got), [&](std::string s, int n) { got = s + std::to_string(n); });
    m2.Send("n", 2);
    EXPECT_EQ(got, "n2");
    m2.Clear();
    m2.Send("z", 0);
    EXPECT_EQ(got, "n2");
}

} // namespace
