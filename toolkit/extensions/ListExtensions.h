#pragma once
// Shuffling, random picks, emptiness tests and iteration over lists and other sequences. The random
// operations use the engine's shared random source (main thread only).
#include <cstddef>
#include <iterator>
#include <ranges>
#include <span>

#include "engine/core/Random.h"

namespace Toolkit {

class ListExtensions {
public:
    // Forward Fisher-Yates: for i = 0 .. n-2, swap element i with element r drawn from [i, n). Exactly
    // n - 1 draws for n >= 2 and none otherwise, so a seeded source gives the same order every time.
    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static void Shuffle(List&& ts) {
        const int n = static_cast<int>(std::ranges::size(ts));
        auto first = std::ranges::begin(ts);
        for (int i = 0; i < n - 1; ++i) {
            const int r = Engine::Random::Range(i, n);
            std::ranges::iter_swap(first + i, first + r);
        }
    }

    // A uniformly chosen element; the element type's default (null for pointers and handles) when the
    // list is missing or empty, in which case nothing is drawn.
    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static std::ranges::range_value_t<List> GetRandom(const List& ts) {
        const auto n = std::ranges::size(ts);
        if (n == 0) return {};
        return std::ranges::begin(ts)[Engine::Random::Range(0, static_cast<int>(n))];
    }
    template <std::ranges::random_access_range List>
    requires std::ranges::sized_range<List>
    static std::ranges::range_value_t<List> GetRandom(const List* ts) {
        return ts ? GetRandom(*ts) : std::ranges::range_value_t<List>{};
    }

    template <std::ranges::sized_range List> static bool IsNullOrEmpty(const List* ts) {
        return !ts || std::ranges::empty(*ts);
    }
    // A span stands for a list that may be missing: no data, or no elements.
    template <class T, std::size_t Extent> static bool IsNullOrEmpty(std::span<T, Extent> ts) {
        return ts.data() == nullptr || ts.empty();
    }

    // Calls `action` for each element in order; a failure of `action` propagates and ends the loop.
    template <std::ranges::input_range Sequence, class Action>
    static void ForEach(Sequence&& array, Action&& action) {
        for (auto&& element : array)
            action(element);
    }
};

} // namespace Toolkit
