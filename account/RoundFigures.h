#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace rules {
struct RoundEnd;
}

// The figures of rounds as the statistics count them: how many, the human's declarations and
// the undercuts either way, and the human's deadwood after the layoffs. Every count stops at
// its largest value instead of wrapping round.
struct RoundFigures {
    int32_t rounds = 0;
    // Declared by the human; a knock that was undercut is a knock too.
    int32_t knocks = 0;
    int32_t gins = 0;
    int32_t bigGins = 0;
    // The human, defending a knock, had as little deadwood as the knocker or less.
    int32_t undercutsGiven = 0;
    // The human knocked and the opponent undercut it.
    int32_t undercutsTaken = 0;
    // The human's deadwood of every round added up, as the round was scored: after the
    // defender's layoffs.
    int64_t deadwood = 0;

    // Adds the round that `end` holds.
    void Count(const rules::RoundEnd& end);
    void Add(const RoundFigures& other);

    bool operator==(const RoundFigures&) const = default;
};

// `amount` (0 or more) added to `count`, which stops at its largest value.
template <typename Count>
void AddHeldAtMost(Count& count, int64_t amount) {
    constexpr int64_t kLargest = std::numeric_limits<Count>::max();
    const int64_t room = kLargest - static_cast<int64_t>(count);
    count = static_cast<Count>(count + std::min(std::max<int64_t>(amount, 0), room));
}
