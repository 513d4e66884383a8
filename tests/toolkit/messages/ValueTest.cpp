/*
 * Pins down when a Value tells its listeners of a change and what its previous and current values
 * hold afterwards. The tests drive it through its setters with a recording listener or a counter
 * attached, then read back both values and the notifications. Later cases store pointers,
 * optionals, handles and a bool-convertible class to show what counts as absent.
 */
#include "toolkit/messages/Value.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"

using Engine::CallbackId;

namespace {

template <class T> struct Listener {
    std::vector<T> seen;
    void OnChanged(T v) { seen.push_back(v); }
};

TEST(ValueTest, ConstructionSetsBothValuesAndCallsNoOne) {
    Value<int> v(4);
    EXPECT_EQ(v.CurrentValue(), 4);
    EXPECT_EQ(v.PreviousValue(), 4);
    Value<float> d;
    EXPECT_EQ(d.Get(), 0.f);
    EXPECT_EQ(d.GetPreviousValue(), 0.f);
}

// The first Set(2) takes (previous, current) from (1, 1) to (1, 2), the second to (2, 2), and
// SetAndDontUpdate(5) to (2, 5) without a notification.
TEST(ValueTest, SetNotifiesOnlyOnChangeButAlwaysMovesThePreviousValue) {
    Value<int> v(1);
    Listener<int> l;
    v.AddChangeListener(&l, &Listener<int>::OnChanged);
    v.Set(2);
    EXPECT_EQ(l.seen, std::vector<int>{2});
    EXPECT_EQ(v.PreviousValue(), 1);
    v.Set(2);
    EXPECT_EQ(l.seen, std::vector<int>{2}) << "same value: no notification";
    EXPECT_EQ(v.PreviousValue(), 2) << "the old value is copied even when nothing changed";
    v.SetAndForceUpdate(2);
    EXPECT_EQ(l.seen, (std::vector<int>{2, 2}));
    v.SetAndDontUpdate(5);
    EXPECT_EQ(l.seen, (std::vector<int>{2, 2}));
    EXPECT_EQ(v.CurrentValue(), 5);
    EXPECT_EQ(v.PreviousValue(), 2);
    v.RemoveChangeListener(&l, &Listener<int>::OnChanged);
    v.Set(6);
    EXPECT_EQ(l.seen.size(), 2u);
}

// The comparison uses the filtered value: 15 is clamped to 10, which equals the held 10, so Set
// stays silent, while the forced update hands the listener 10 and not the requested 15.
TEST(ValueTest, ClampingFilterStoresItsResultAndNotifiesWithIt) {
    Value<int> v(10);
    v.SetFilter([](int, int requested) { return requested < 0 ? 0 : requested > 10 ? 10 : requested; });
    Listener<int> l;
    v.AddChangeListener(&l, &Listener<int>::OnChanged);
    v.Set(15);
    EXPECT_EQ(v.CurrentValue(), 10);
    EXPECT_EQ(v.PreviousValue(), 10);
    EXPECT_TRUE(l.seen.empty());
    v.SetAndForceUpdate(15);
    EXPECT_EQ(v.CurrentValue(), 10);
    EXPECT_EQ(l.seen, std::vector<int>{10});
    // A null filter switches filtering off, so 15 is now stored as requested.
    v.SetFilter(nullptr);
    v.Set(15);
    EXPECT_EQ(v.CurrentValue(), 15);
}

// Starting from previous 1 and current 2 tells the two apart: the filter's first argument is 2,
// the value about to be replaced, and not the older 1.
TEST(ValueTest, FilterSeesTheValueHeldBeforeTheCall) {
    Value<int> v(1);
    v.Set(2); // previous 1, current 2
    std::vector<std::pair<int, int>> args;
    v.SetFilter([&](int previous, int requested) {
        args.emplace_back(previous, requested);
        return requested;
    });
    v.Set(3);
    ASSERT_EQ(args.size(), 1u);
    EXPECT_EQ(args[0], std::make_pair(2, 3));
}

// The requested 8 is already stored when the filter's exception gets out, leaving previous 1 and
// current 8, so a caller that catches it must not count on a rollback.
TEST(ValueTest, FailingFilterLeavesTheUnfilteredValueAndNotifiesNoOne) {
    Value<int> v(1);
    Listener<int> l;
    v.AddChangeListener(&l, &Listener<int>::OnChanged);
    v.SetFilter([](int, int) -> int { throw std::runtime_error("filter failed"); });
    EXPECT_THROW(v.Set(8), std::runtime_error);
    EXPECT_EQ(v.PreviousValue(), 1);
    EXPECT_EQ(v.CurrentValue(), 8);
    EXPECT_TRUE(l.seen.empty());
}

struct Thing {
    int id = 0;
};

// Is(nullptr) is false even while the Value holds null, so it can't serve as a null test, yet
// setting null over null counts as no change.
TEST(ValueTest, AbsentReferencesAreEqualToEachOtherAndDifferFromPresentOnes) {
    Thing a{1};
    Value<Thing*> v;
    Listener<Thing*> l;
    v.AddChangeListener(&l, &Listener<Thing*>::OnChanged);
    EXPECT_FALSE(v.Is(nullptr)) << "an absent value is never 'is'";
    v.Set(nullptr);
    EXPECT_TRUE(l.seen.empty());
    v.Set(&a);
    EXPECT_EQ(l.seen, std::vector<Thing*>{&a});
    EXPECT_TRUE(v.Is(&a));
    v.Set(nullptr);
    EXPECT_EQ(l.seen, (std::vector<Thing*>{&a, nullptr}));
}

TEST(ValueTest, OptionalAndSmartPointerValuesFollowTheSameAbsenceRules) {
    Value<std::optional<int>> o;
    int notified = 0;
    o.AddChangeListener(CallbackId::Key(&notified), [&](std::optional<int>) { ++notified; });
    EXPECT_FALSE(o.Is(std::nullopt));
    o.Set(std::nullopt);
    EXPECT_EQ(notified, 0);
    o.Set(0); // present zero differs from absent
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(o.Is(0));

    auto p = std::make_shared<int>(3);
    Value<std::shared_ptr<int>> s;
    EXPECT_FALSE(s.Is(nullptr));
    s.Set(p);
    EXPECT_TRUE(s.Is(p));
    EXPECT_FALSE(s.Is(std::make_shared<int>(3))) << "shared pointers compare by identity";
}

// A plain value that happens to convert to bool: false means "no points", not "absent".
struct Score {
    int points = 0;
    int bonus = 0;
    explicit operator bool() const { return points > 0; }
    bool operator==(const Score&) const = default;
};

// {0, 0} and {0, 5} both convert to false. Were that read as absence, the two would count as
// equal, the first Set would not notify and Is would be false.
TEST(ValueTest, AClassWithAnExplicitBoolIsAPlainValue) {
    Value<Score> v;
    int notified = 0;
    v.AddChangeListener(CallbackId::Key(&notified), [&](Score) { ++notified; });
    v.Set(Score{0, 5});
    EXPECT_EQ(notified, 1) << "{0, 5} differs from {0, 0}";
    EXPECT_TRUE(v.Is(Score{0, 5}));
    v.Set(Score{0, 5});
    EXPECT_EQ(notified, 1);
}

TEST(ValueTest, EngineHandlesAreReferencesThatMayBeAbsent) {
    Value<Engine::Ref<Engine::Object>> v;
    EXPECT_FALSE(v.Is(Engine::Ref<Engine::Object>()));
}

} // namespace
