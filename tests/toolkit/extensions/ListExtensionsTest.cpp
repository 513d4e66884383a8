/*
 * Checks the list helpers for shuffling, random picks, emptiness and iteration. The random ones
 * are tested by replay: seed the shared generator, draw the expected numbers directly, seed it
 * again with the same value and run the helper. The number, order and ranges of the draws are thus
 * part of what is fixed here, and a different but equally fair shuffle would fail.
 */
#include "toolkit/extensions/ListExtensions.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

using Engine::Random;
using Toolkit::ListExtensions;

namespace {

// Gives 0 to n - 1, all distinct, so that any misplaced element shows; n = 0 gives an empty list.
std::vector<int> Iota(int n) {
    std::vector<int> v(static_cast<size_t>(n));
    std::iota(v.begin(), v.end(), 0);
    return v;
}

// The draws the shuffle must make, in order: r_i from [i, n) for i = 0 .. n-2.
std::vector<int> ExpectedDraws(uint64_t seed, int n) {
    // This leaves the generator advanced, so the caller has to seed again before running the real
    // shuffle.
    Random::Seed(seed);
    std::vector<int> draws;
    // For n = 3 the draws come from [0, 3) and [1, 3). For n of 0 or 1 the loop does not run.
    for (int i = 0; i < n - 1; ++i)
        draws.push_back(Random::Range(i, n));
    return draws;
}

class ShuffleTest : public ::testing::TestWithParam<int> {};

// Worked example for n = 3 with draws {2, 1}: {0, 1, 2} becomes {2, 1, 0} after the first swap,
// and the second swaps position 1 with itself.
TEST_P(ShuffleTest, SwapsEachPositionWithTheDrawInAscendingOrder) {
    const int n = GetParam();
    for (uint64_t seed : {1u, 7u, 12345u}) {
        const std::vector<int> draws = ExpectedDraws(seed, n);
        std::vector<int> expected = Iota(n);
        for (int i = 0; i < n - 1; ++i)
            std::swap(expected[static_cast<size_t>(i)],
                      expected[static_cast<size_t>(draws[static_cast<size_t>(i)])]);

        // Seeding restarts both the sequence and the draw count, so the draws made for the
        // expectation are not counted below.
        Random::Seed(seed);
        std::vector<int> list = Iota(n);
        ListExtensions::Shuffle(list);
        EXPECT_EQ(list, expected) << "seed " << seed;
        // The max keeps n = 0 from turning -1 into a huge unsigned number.
        EXPECT_EQ(Random::DrawCount(), static_cast<uint64_t>(std::max(n - 1, 0)))
            << "n - 1 draws, none below 2";
        for (size_t i = 0; i < draws.size(); ++i) {
            EXPECT_GE(draws[i], static_cast<int>(i));
            EXPECT_LT(draws[i], n);
        }
    }
}
INSTANTIATE_TEST_SUITE_P(Sizes, ShuffleTest, ::testing::Values(0, 1, 2, 3, 8));

TEST(ListExtensionsTest, ShuffleOfTwoDrawsOnceFromZeroAndOne) {
    int swapped = 0;
    for (uint64_t seed = 0; seed < 64; ++seed) {
        Random::Seed(seed);
        const int r = Random::Range(0, 2);
        Random::Seed(seed);
        std::vector<std::string> list{"a", "b"};
        ListExtensions::Shuffle(list);
        const std::vector<std::string> expected =
            r == 1 ? std::vector<std::string>{"b", "a"} : std::vector<std::string>{"a", "b"};
        EXPECT_EQ(list, expected);
        // r is 0 or 1, so the sum counts the seeds that swap. The bounds after the loop prove that
        // both outcomes occurred among the 64 seeds.
        swapped += r;
    }
    EXPECT_GT(swapped, 0);
    EXPECT_LT(swapped, 64);
}

TEST(ListExtensionsTest, ShuffleKeepsTheElementsAndWorksOnSpansAndBools) {
    Random::Seed(3);
    std::vector<int> list = Iota(50);
    // The span views the vector's own storage, so list itself is reordered.
    ListExtensions::Shuffle(std::span<int>(list));
    EXPECT_NE(list, Iota(50));
    std::sort(list.begin(), list.end());
    EXPECT_EQ(list, Iota(50));

    // A vector<bool> packs its elements and cannot be viewed as a span of bool, so it is tried
    // separately; a faulty swap could lose or duplicate the single true.
    std::vector<bool> flags{true, false, false, false};
    Random::Seed(9);
    ListExtensions::Shuffle(flags);
    EXPECT_EQ(std::count(flags.begin(), flags.end(), true), 1);
}

TEST(ListExtensionsTest, GetRandomPicksTheDrawnIndexAndDrawsNothingWhenThereIsNothing) {
    const std::vector<std::string> names{"a", "b", "c", "d", "e"};
    for (uint64_t seed : {2u, 5u, 11u}) {
        Random::Seed(seed);
        const int r = Random::Range(0, 5);
        Random::Seed(seed);
        EXPECT_EQ(ListExtensions::GetRandom(names), names[static_cast<size_t>(r)]);
        EXPECT_EQ(Random::DrawCount(), 1u);
        // Seeded once more so that the pointer form sees the same draw as the reference form.
        Random::Seed(seed);
        EXPECT_EQ(ListExtensions::GetRandom(&names), names[static_cast<size_t>(r)]);
    }
}

TEST(ListExtensionsTest, GetRandomOfAMissingOrEmptyListIsTheDefault) {
    // Seeding sets the draw count to zero, so the last check covers all three calls.
    Random::Seed(1);
    const std::vector<int*> empty;
    const std::vector<std::string>* missing = nullptr;
    EXPECT_EQ(ListExtensions::GetRandom(empty), nullptr);
    EXPECT_EQ(ListExtensions::GetRandom(&empty), nullptr);
    EXPECT_EQ(ListExtensions::GetRandom(missing), "");
    EXPECT_EQ(Random::DrawCount(), 0u);
}

TEST(ListExtensionsTest, IsNullOrEmpty) {
    const std::vector<int> none, some{1};
    const std::vector<int>* missing = nullptr;
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(&none));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(&some));
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(std::span<const int>()));
    // A valid pointer with length zero is still empty: the length decides, not the address.
    EXPECT_TRUE(ListExtensions::IsNullOrEmpty(std::span<const int>(some.data(), size_t{0})));
    EXPECT_FALSE(ListExtensions::IsNullOrEmpty(std::span<const int>(some)));
}

TEST(ListExtensionsTest, ForEachVisitsInOrderAndLetsAFailureThrough) {
    const int values[] = {3, 1, 4, 1, 5};
    std::vector<int> seen;
    ListExtensions::ForEach(values, [&](int v) { seen.push_back(v); });
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4, 1, 5}));

    seen.clear();
    EXPECT_THROW(ListExtensions::ForEach(values,
                                         [&](int v) {
                                             // Recorded before the throw, so the failing 4 is
                                             // included while the 1 and 5 after it are never
                                             // visited.
                                             seen.push_back(v);
                                             if (v == 4) throw std::runtime_error("stop");
                                         }),
                 std::runtime_error);
    EXPECT_EQ(seen, (std::vector<int>{3, 1, 4}));
}

} // namespace
