#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The game's two kinds of randomness, kept strictly apart:
// - seeded orders (deals, redraws, stock refills) come from SubtractiveRandom and are the same
//   on every device for the same seed;
// - free draws (seeds, bot choices and delays, names, tilts) go through GetRandomNumber and are
//   unpredictable, unless a run asks for them to follow a seed (SeedFreeDraws) so that it can
//   be played again move for move.
class Randomizer {
public:
    // From now on every free draw comes from the engine's shared generator seeded from `seed`:
    // the same seed gives the same draws in the same order. For tools and tests that replay.
    static void SeedFreeDraws(int32_t seed);
    // Back to unpredictable free draws (the game's own behaviour).
    static void UnseedFreeDraws();
    static bool freeDrawsSeeded() { return freeDrawsSeeded_; }

    // The nickname returned by the previous GetRandomName call; none before the first.
    static inline std::optional<std::string> lastUsedBotName;

    // Free draws. Unless seeded, each call re-seeds the engine's shared generator from a fresh
    // unique identifier, so callers never see a sequence they could predict or depend on.
    static float GetRandomNumber(float min, float max);  // uniform in [min, max]
    static int GetRandomNumber(int min, int max);        // uniform in [min, max); min if empty

    // A new game seed in [0, yyyymmdd) of today's local date.
    static int32_t GetRandomSeed();
    // The seeded permutation of 52 for today's local date: the same on every device that day.
    static std::vector<int32_t> GetDailyUniqueCardOrder();
    // The seeded permutation of 0..elementsCount-1; empty for a count of 0 or less.
    static std::vector<int32_t> GetRandomDeckFromSeed(int32_t seed, int32_t elementsCount);

    // True with probability 1/2.
    static bool GetRandomDecision();
    // True when a draw from 0..100 is at most percentChance: 0 gives 1/101, 100 always,
    // a negative chance never.
    static bool GetRandomDecision(float percentChance);

    // An entry of Constants::namesArray, never the same as the previous call's.
    static std::string GetRandomName();

    // Free in-place shuffles.
    template <class T>
    static void ShuffleList(std::vector<T>& list);
    template <class T>
    static void ShuffleArray(std::span<T> array);
    template <class T>
    static void ShuffleArray(std::vector<T>& array) {
        ShuffleArray(std::span<T>(array));
    }

    // Seeded in-place reorder: the new element i is the old element p[i] of the seeded
    // permutation p of the array's length.
    template <class T>
    static void ShuffleArrayFromSeed(std::vector<T>& array, int32_t seed);

    // yyyymmdd of today's local date, the bound of GetRandomSeed and the daily order's seed.
    static int32_t TodayDateNumber();
    static constexpr int32_t DateNumber(int32_t year, int32_t month, int32_t day) {
        return year * 10000 + month * 100 + day;
    }

private:
    static inline bool freeDrawsSeeded_ = false;

    template <class T>
    static void SwapElements(T& a, T& b) {
        using std::swap;
        swap(a, b);
    }
};

template <class T>
void Randomizer::ShuffleList(std::vector<T>& list) {
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = GetRandomNumber(0, n);
        --n;
        SwapElements(list[static_cast<size_t>(n)], list[static_cast<size_t>(k)]);
    }
}

template <class T>
void Randomizer::ShuffleArray(std::span<T> array) {
    for (int n = static_cast<int>(array.size()) - 1; n > 0; --n) {
        const int r = GetRandomNumber(0, n + 1);
        SwapElements(array[static_cast<size_t>(n)], array[static_cast<size_t>(r)]);
    }
}

template <class T>
void Randomizer::ShuffleArrayFromSeed(std::vector<T>& array, int32_t seed) {
    const std::vector<int32_t> order =
        GetRandomDeckFromSeed(seed, static_cast<int32_t>(array.size()));
    std::vector<T> reordered;
    reordered.reserve(array.size());
    for (int32_t index : order) reordered.push_back(std::move(array[static_cast<size_t>(index)]));
    array = std::move(reordered);
}
