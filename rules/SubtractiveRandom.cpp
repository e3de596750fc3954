/*
 * Turns a seed into a repeatable sequence by subtracting table entries a fixed distance apart. The
 * constructor spreads the seed over 55 entries and mixes them. Each draw overwrites the entry it
 * used, so the order and number of calls decide the later values.
 */
#include "rules/SubtractiveRandom.h"

#include <random>
#include <stdexcept>
#include <string>

namespace {

// Two's-complement wrap-around without signed overflow: unsigned arithmetic is modular, and
// converting back to int32_t is modular too.
int32_t WrapSub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

int32_t WrapAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t UnpredictableSeed() {
    std::random_device device;
    return static_cast<int32_t>(device());
}

}  // namespace

SubtractiveRandom::SubtractiveRandom() : SubtractiveRandom(UnpredictableSeed()) {}

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
    // |INT32_MIN| does not fit, so the most negative seed shares the sequence of INT32_MAX.
    const int32_t subtraction = seed == INT32_MIN ? INT32_MAX : (seed < 0 ? -seed : seed);
    int32_t mj = MSEED - subtraction;
    seedArray_[55] = mj;
    int32_t mk = 1;
    size_t ii = 0;
    // Steps of 21 modulo 55 reach 1 to 54 once each (21, 42, 8, ...) and never 0. With seed 0,
    // entry 21 gets 1 and entry 42 gets 161803397.
    for (size_t i = 1; i < 55; ++i) {
        ii = (ii + 21) % 55;
        seedArray_[ii] = mk;
        mk = WrapSub(mj, mk);
        if (mk < 0) mk = WrapAdd(mk, MBIG);
        mj = seedArray_[ii];
    }
    for (int32_t pass = 0; pass < 4; ++pass) {
        for (size_t i = 1; i < 56; ++i) {
            // Mixed in place: i = 25 reads entry 1, already changed in this pass, so the loop
            // order shapes the sequence.
            seedArray_[i] = WrapSub(seedArray_[i], seedArray_[1 + (i + 30) % 55]);
            if (seedArray_[i] < 0) seedArray_[i] = WrapAdd(seedArray_[i], MBIG);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

int32_t SubtractiveRandom::Next() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    int32_t result = WrapSub(seedArray_[inext_], seedArray_[inextp_]);
    // MBIG is outside the range and becomes MBIG - 1; a difference of -1 becomes 2147483646.
    if (result == MBIG) --result;
    if (result < 0) result = WrapAdd(result, MBIG);
    seedArray_[inext_] = result;
    return result;
}

int32_t SubtractiveRandom::Next(int32_t maxValue) {
    if (maxValue < 0) {
        throw std::invalid_argument("maxValue must not be negative, got " +
                                    std::to_string(maxValue));
    }
    // A draw of 1073741823 with maxValue 52 gives 25. A maxValue of 0 gives 0 but still uses up a
    // draw.
    const double sample = Next() * (1.0 / MBIG);
    return static_cast<int32_t>(sample * maxValue);
}
