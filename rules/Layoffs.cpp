/*
 * Matches the defender's deadwood to the knocker's melds. The MeldSplit overload reduces each meld
 * to its type and end cards, then calls the span overload, which asks FitToMeld about the cards
 * still left, meld by meld. The caller's plan is reset first, then filled in the order found.
 */
#include "rules/Layoffs.h"

namespace rules {

MeldEnd FitToMeld(const MeldEnds& meld, CardFace card) {
    const auto rank = static_cast<int32_t>(card.value);
    if (meld.type == TypeOfSequence::Run) {
        if (card.color != meld.first.color) return MeldEnd::None;
        if (rank == static_cast<int32_t>(meld.first.value) - 1) return MeldEnd::First;
        if (rank == static_cast<int32_t>(meld.last.value) + 1) return MeldEnd::Last;
        return MeldEnd::None;
    }
    return card.value == meld.first.value ? MeldEnd::First : MeldEnd::None;
}

bool PlanLayoffs(std::span<const MeldEnds> melds, std::span<const CardFace> deadwood,
                 LayoffPlan& out) {
    out = LayoffPlan{};
    if (deadwood.size() > kMaxMeldCards || melds.size() > kMaxMelds) return false;
    std::array<uint8_t, kMaxMeldCards> candidates{};
    size_t candidateCount = deadwood.size();
    for (size_t i = 0; i < candidateCount; ++i) candidates[i] = static_cast<uint8_t>(i);

    for (size_t m = 0; m < melds.size(); ++m) {
        for (size_t i = candidateCount; i-- > 0;) {
            const CardFace card = deadwood[candidates[i]];
            const MeldEnd end = FitToMeld(melds[m], card);
            if (end == MeldEnd::None) continue;
            const CardFace fitted = end == MeldEnd::First ? melds[m].first : melds[m].last;
            // On a run 6-7-8, a 9 goes after the 8 and a 5 before the 6; a set card equals its
            // fitted card, giving false.
            out.layoffs[out.count++] = {candidates[i], static_cast<uint8_t>(m), end,
                                        fitted.value < card.value};
            // Counting down means only cards already tried on this meld shift, so none is skipped
            // and deadwood order holds.
            for (size_t j = i + 1; j < candidateCount; ++j) candidates[j - 1] = candidates[j];
            --candidateCount;
        }
    }
    return true;
}

bool PlanLayoffs(const MeldSplit& knocker, std::span<const CardFace> knockerHand,
                 std::span<const CardFace> deadwood, LayoffPlan& out) {
    std::array<MeldEnds, kMaxMelds> ends{};
    const std::span<const Meld> melds = knocker.Melds();
    for (size_t m = 0; m < melds.size(); ++m) {
        const std::span<const uint8_t> cards = knocker.MeldCards(melds[m]);
        // The split holds positions, so knockerHand must be the list it was made from, in the same
        // order.
        ends[m] = {melds[m].type, knockerHand[cards.front()], knockerHand[cards.back()]};
    }
    return PlanLayoffs(std::span<const MeldEnds>(ends.data(), melds.size()), deadwood, out);
}

}  // namespace rules
