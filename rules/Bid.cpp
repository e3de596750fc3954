/*
 * Stores the terms of a stake and derives two amounts from them through one multiplication that
 * cannot overflow.
 */
#include "rules/Bid.h"

#include <algorithm>
#include <limits>

#include "rules/RuleConstants.h"

namespace {

int32_t SaturatingProduct(int32_t value, int32_t factor) {
    // Two 32-bit factors always fit in a 64-bit product, so clamping happens before narrowing:
    // 300000000 x 10 gives 3000000000 and is held at 2147483647.
    const int64_t product = static_cast<int64_t>(value) * factor;
    return static_cast<int32_t>(std::clamp<int64_t>(product, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

}  // namespace

Bid::Bid(int32_t id, GameType gameType, CurrencyType currencyType, int32_t entry, int32_t win,
         int32_t bonusPoints, int32_t pointsToWin)
    : id_(id),
      currencyType_(currencyType),
      gameType_(gameType),
      entry_(entry),
      win_(win),
      bonusPoints_(bonusPoints),
      pointsToWin_(pointsToWin) {}

int32_t Bid::GetBalance() const {
    return SaturatingProduct(entry_, 10);
}

int32_t Bid::GetAverageExpAmount() const {
    return SaturatingProduct(pointsToWin_, RuleConstants::EXP_MULTIPLIER);
}
