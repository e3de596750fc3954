#include "engine/RandomSource.h"

namespace engine {

namespace {

uint64_t UnpredictableState() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// Spreads a 32-bit seed over the generator's 64-bit state (splitmix64's finaliser), so that
// neighbouring game seeds start far apart.
uint64_t SpreadSeed(int32_t seed) {
    uint64_t z = static_cast<uint64_t>(static_cast<uint32_t>(seed)) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

}  // namespace

RandomSource::RandomSource() : engine_(UnpredictableState()) {}

void RandomSource::Seed(int32_t seed) {
    seeded_ = true;
    engine_.seed(SpreadSeed(seed));
}

void RandomSource::SeedState(uint64_t state) {
    seeded_ = true;
    engine_.seed(state);
}

void RandomSource::Unseed() {
    seeded_ = false;
    engine_.seed(UnpredictableState());
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    std::uniform_int_distribution<int64_t> dist(min, static_cast<int64_t>(max) - 1);
    return static_cast<int>(dist(engine_));
}

float RandomSource::Range(float min, float max) {
    if (max <= min) return min;
    // Draw on 2^24 + 1 equally spaced points so that both ends can come up.
    constexpr uint32_t kSteps = 1u << 24;
    std::uniform_int_distribution<uint32_t> dist(0, kSteps);
    const double t = static_cast<double>(dist(engine_)) / kSteps;
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

}  // namespace engine
