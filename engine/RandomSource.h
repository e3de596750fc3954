#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <span>
#include <utility>
#include <vector>

namespace engine {

// The free draws of one scene (thinking delays, tilts, shakes, names, new seeds): unpredictable
// unless a run asks them to follow a seed (Seed), so that it can be played again move for move.
// Each scene has its own, so two tables in one process never draw from each other's sequence.
class RandomSource {
public:
    // Unpredictable draws.
    RandomSource();
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;

    // From now on the draws follow `seed`: the same seed gives the same draws in the same order.
    void Seed(int32_t seed);
    // The generator's state itself, for tests that want one fixed sequence.
    void SeedState(uint64_t state);
    // Back to unpredictable draws.
    void Unseed();
    bool seeded() const { return seeded_; }

    // Uniform integer in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform float in [0, 1].
    float Value() { return Range(0.0f, 1.0f); }
    // True with probability 1/2.
    bool Decision() { return Range(0, 2) == 0; }
    // True when a draw from 0..100 is at most percentChance: 0 gives 1/101, 100 always, a
    // negative chance never.
    bool Decision(float percentChance) {
        return static_cast<float>(Range(0, 101)) <= percentChance;
    }

    // In-place shuffle from the back (Fisher-Yates).
    template <class T>
    void Shuffle(std::span<T> items);
    template <class T>
    void Shuffle(std::vector<T>& items) {
        Shuffle(std::span<T>(items));
    }

private:
    std::mt19937_64 engine_;
    bool seeded_ = false;
};

template <class T>
void RandomSource::Shuffle(std::span<T> items) {
    using std::swap;
    for (int n = static_cast<int>(items.size()) - 1; n > 0; --n) {
        const int r = Range(0, n + 1);
        swap(items[static_cast<size_t>(n)], items[static_cast<size_t>(r)]);
    }
}

}  // namespace engine
