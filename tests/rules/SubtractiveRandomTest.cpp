/*
 * Compares the seeded random generator draw by draw with a slower reference written in 64-bit
 * arithmetic. Both are built from the same seed and must advance in step, because each draw
 * changes the state that later draws use. Further tests cover the scaling to a bound, the handling
 * of a seed's sign, rejected bounds and generators made without a seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

#include "rules/SubtractiveRandom.h"

namespace {

// A second, deliberately plain version of the generator: 64-bit arithmetic everywhere and an
// explicit reduction to 32-bit two's complement after every operation that wraps.
class ReferenceGenerator {
public:
    explicit ReferenceGenerator(int64_t seed) {
        const int64_t mbig = 2147483647;
        const int64_t mseed = 161803398;
        // In 64 bits the lowest seed negates to 2147483648 without overflow.
        int64_t sub = seed < 0 ? -seed : seed;
        if (sub > mbig) sub = mbig;  // only the most negative seed gets here
        int64_t mj = mseed - sub;
        state_[55] = mj;
        int64_t mk = 1;
        int ii = 0;
        for (int i = 1; i <= 54; ++i) {
            // 21 and 55 share no factor, so the 54 steps fill slots 1 to 54 once each, in the
            // order 21, 42, 8 and so on.
            ii = (ii + 21) % 55;
            state_[ii] = mk;
            mk = To32(mj - mk);
            if (mk < 0) mk = To32(mk + mbig);
            mj = state_[ii];
        }
        for (int pass = 0; pass < 4; ++pass) {
            for (int i = 1; i <= 55; ++i) {
                // Slot 1 subtracts slot 32, slot 25 wraps round to slot 1. The update is in place,
                // so later slots use values already changed in this pass. A large seed leaves slot
                // 55 negative, so a difference can leave the 32-bit range and has to wrap.
                state_[i] = To32(state_[i] - state_[1 + (i + 30) % 55]);
                if (state_[i] < 0) state_[i] = To32(state_[i] + mbig);
            }
        }
    }

    // Subtracts two slots that stay 21 apart on the ring and writes the result back for later
    // draws. A difference of 2147483647 is lowered by one; a negative one is shifted up, so -5
    // becomes 2147483642.
    int64_t Next() {
        const int64_t mbig = 2147483647;
        inext_ = inext_ + 1 == 56 ? 1 : inext_ + 1;
        inextp_ = inextp_ + 1 == 56 ? 1 : inextp_ + 1;
        int64_t r = To32(state_[inext_] - state_[inextp_]);
        if (r == mbig) r = r - 1;
        if (r < 0) r = To32(r + mbig);
        state_[inext_] = r;
        return r;
    }

private:
    // The remainder keeps the sign of v, so negatives are lifted first; then the upper half moves
    // down: 2147483648 becomes -2147483648.
    static int64_t To32(int64_t v) {
        const int64_t two32 = int64_t{1} << 32;
        v %= two32;
        if (v < 0) v += two32;
        if (v >= two32 / 2) v -= two32;
        return v;
    }

    int64_t state_[56] = {};
    int inext_ = 0;
    int inextp_ = 21;
};

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// The seeds around 161803398 make the first state value 1, 0 and -1; the last ones test the ends
// of the range.
const std::vector<int32_t> kSeeds = {0,          1,         -1,         42,        161803397,
                                     161803398,  161803399, -161803398, 123456789, 1000000000,
                                     2000000000, kMax - 1,  kMax,       kMin + 1,  kMin};

// Takes the generator by reference, so the draws advance the caller's object.
std::vector<int32_t> Draws(SubtractiveRandom& generator, int count) {
    std::vector<int32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(generator.Next());
    return values;
}

}  // namespace

TEST(SubtractiveRandomTest, NextMatchesThePlainReferenceOverManyDraws) {
    for (int32_t seed : kSeeds) {
        SubtractiveRandom generator(seed);
        ReferenceGenerator reference(seed);
        // 500 draws run the lagged indices around the state several times.
        for (int i = 0; i < 500; ++i) {
            ASSERT_EQ(generator.Next(), reference.Next()) << "seed " << seed << " draw " << i;
        }
    }
}

TEST(SubtractiveRandomTest, NextOfBoundMatchesTheScaledReference) {
    const std::vector<int32_t> bounds = {1, 2, 7, 52, 101, 1000, kMax};
    for (int32_t seed : kSeeds) {
        SubtractiveRandom generator(seed);
        ReferenceGenerator reference(seed);
        for (int i = 0; i < 100; ++i) {
            const int32_t bound = bounds[static_cast<size_t>(i) % bounds.size()];
            // The sample is scaled to a fraction first, then multiplied by the bound and cut off:
            // 1073741823 with bound 52 gives 25. Regrouping the factors could change the rounding.
            const auto expected = static_cast<int32_t>(static_cast<double>(reference.Next()) *
                                                       (1.0 / 2147483647.0) * bound);
            const int32_t value = generator.Next(bound);
            ASSERT_EQ(value, expected) << "seed " << seed << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, bound);
        }
    }
}

TEST(SubtractiveRandomTest, SignOfTheSeedDoesNotMatter) {
    // The lowest 32-bit value is left out because negating it would overflow; it has its own test
    // below.
    for (int32_t seed : {1, 42, 161803398, 999999, kMax}) {
        SubtractiveRandom positive(seed);
        SubtractiveRandom negative(-seed);
        EXPECT_EQ(Draws(positive, 100), Draws(negative, 100)) << seed;
    }
}

TEST(SubtractiveRandomTest, MostNegativeSeedSharesTheSequenceOfTheLargest) {
    SubtractiveRandom lowest(kMin);
    SubtractiveRandom highest(kMax);
    EXPECT_EQ(Draws(lowest, 100), Draws(highest, 100));
}

TEST(SubtractiveRandomTest, DifferentSeedsGiveDifferentSequences) {
    SubtractiveRandom a(0);
    SubtractiveRandom b(1);
    EXPECT_NE(Draws(a, 10), Draws(b, 10));
}

TEST(SubtractiveRandomTest, ZeroBoundGivesZeroAndNegativeBoundIsRejected) {
    SubtractiveRandom generator(7);
    EXPECT_EQ(generator.Next(0), 0);
    EXPECT_THROW(generator.Next(-1), std::invalid_argument);
    // The lowest value has no positive 32-bit counterpart, so it checks that the rejection does
    // not depend on negating the bound.
    EXPECT_THROW(generator.Next(kMin), std::invalid_argument);
}

TEST(SubtractiveRandomTest, UnseededGeneratorsDiffer) {
    // Two unpredictable seeds colliding on ten draws is practically impossible.
    SubtractiveRandom a;
    SubtractiveRandom b;
    EXPECT_NE(Draws(a, 10), Draws(b, 10));
}
