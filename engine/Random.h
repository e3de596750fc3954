#pragma once

#include <cstdint>
#include <random>

namespace engine {

// The engine-wide pseudo-random generator, shared by every free draw and re-seedable.
class Random {
public:
    static void InitState(uint64_t seed);
    // Uniform integer in [min, max); min when max <= min.
    static int Range(int min, int max);
    // Uniform float in [min, max], both ends included.
    static float Range(float min, float max);
    // Uniform float in [0, 1].
    static float Value();

private:
    static std::mt19937_64& Engine();
};

}  // namespace engine
