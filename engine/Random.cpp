/*
 * Draws share one engine, so each one advances the sequence for later callers, and InitState
 * restarts it.
 */
#include "engine/Random.h"

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine{std::random_device{}()};
    return engine;
}

void Random::InitState(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
    if (max <= min) return min;
    // The distribution includes both ends, so max - 1 keeps max out: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(Engine()));
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    // Draw on 2^24 + 1 equally spaced points so that both ends can come up.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, kSteps);
    const double t = static_cast<double>(dist(Engine())) / kSteps;
    // Worked in double so that the difference of two large floats can't overflow.
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace engine
