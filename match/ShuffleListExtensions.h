#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>

#include "engine/Random.h"
#include "rules/SubtractiveRandom.h"

// Random helpers on any indexable list (std::vector, std::deque, ...).
struct ShuffleListExtensions {
    // In-place shuffle driven by an unseeded SubtractiveRandom.
    template <class List>
    static void Shuffle(List& list) {
        SubtractiveRandom generator;
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = generator.Next(n);
            --n;
            using std::swap;
            swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // A uniformly chosen element, drawn from the shared generator as it stands (no re-seed).
    template <class List>
    static typename List::value_type RandomItem(const List& list) {
        if (list.empty()) throw std::out_of_range("Cannot select a random item from an empty list");
        return list[RandomIndex(list.size())];
    }

    // Removes a uniformly chosen element and returns it.
    template <class List>
    static typename List::value_type RemoveRandom(List& list) {
        if (list.empty()) throw std::out_of_range("Cannot remove a random item from an empty list");
        const size_t index = RandomIndex(list.size());
        typename List::value_type item = std::move(list[index]);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

private:
    static size_t RandomIndex(size_t count) {
        return static_cast<size_t>(engine::Random::Range(0, static_cast<int>(count)));
    }
};
