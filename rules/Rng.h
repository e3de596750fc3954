#pragma once

#include <cstdint>

namespace rules {

// The draws behind a seat's choices (a bot's coin flips and picks, the turn played for a seat
// whose time ran out): a small generator of its own, so that the choices of a game follow its
// seed alone and do not depend on what else of the table draws (tilts, delays, shakes).
class Rng {
public:
    explicit Rng(uint64_t seed) : state_(seed) {}
    // The generator of a game with this seed; neighbouring seeds start far apart.
    static Rng ForGame(int32_t gameSeed);

    uint64_t Next();
    // Uniform in [0, bound); 0 for a bound of 1 or less.
    int32_t Below(int32_t bound);
    // True with probability 1/2.
    bool Coin() { return Below(2) == 0; }

private:
    uint64_t state_;
};

}  // namespace rules
