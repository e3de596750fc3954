#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The seeded generator behind every deck order: a lagged subtractive generator in one fixed
// variant, so that a seed gives the same deal on every device and in every build. The state
// arithmetic wraps around like 32-bit two's-complement integers; that wrap is part of the
// sequence and must not be "fixed".
class SubtractiveRandom {
public:
    // Seeded from an unpredictable source; for draws that need not be reproducible.
    SubtractiveRandom();
    explicit SubtractiveRandom(int32_t seed);

    // A value in [0, 2147483647).
    int32_t Next();
    // A value in [0, maxValue); throws std::invalid_argument when maxValue is negative.
    int32_t Next(int32_t maxValue);

private:
    static constexpr int32_t MBIG = 2147483647;
    static constexpr int32_t MSEED = 161803398;

    // Indices 1..55 hold the state; index 0 is never read.
    std::array<int32_t, 56> seedArray_{};
    size_t inext_ = 0;
    size_t inextp_ = 21;
};
