#include "rules/Rng.h"

namespace rules {

Rng Rng::ForGame(int32_t gameSeed) {
    // A fixed odd offset keeps seed 0 away from the all-zero start.
    return Rng(static_cast<uint64_t>(static_cast<uint32_t>(gameSeed)) ^ 0x6A09E667F3BCC909ull);
}

uint64_t Rng::Next() {
    // splitmix64: every state gives a well mixed output, and the state is one word.
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int32_t Rng::Below(int32_t bound) {
    if (bound <= 1) return 0;
    // The high 32 bits scaled to the bound: no division, and the bias is below 2^-32 per draw.
    const uint64_t high = Next() >> 32;
    return static_cast<int32_t>((high * static_cast<uint64_t>(bound)) >> 32);
}

}  // namespace rules
