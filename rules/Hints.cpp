/*
 * Works out hints by running the meld finder on trial hands. HintsFor picks the question from the
 * match's phase: BestDiscard leaves out one card at a time and compares deadwood, while
 * TakingHelps adds the pile's top card and compares melded points. The match itself is only read.
 */
#include "rules/Hints.h"

#include <array>

#include "rules/Melds.h"

namespace rules {

namespace {

using Hand = CardRow<RuleConstants::MAX_CARDS_ON_HAND + 1>;

int32_t DeadwoodOf(std::span<const CardFace> cards) {
    MeldSplit split;
    FindMelds(cards, split);
    return split.deadwoodPoints;
}

// Whether `card` discarded beats the best so far on a tie of deadwood.
bool GoesBefore(CardFace card, CardFace best) {
    if (CardPoints(card) != CardPoints(best)) return CardPoints(card) > CardPoints(best);
    // Equal card numbers give false, so the earlier candidate stays.
    return CardNumber(card) > CardNumber(best);
}

}  // namespace

std::optional<DiscardHint> BestDiscard(std::span<const CardFace> hand,
                                       std::optional<CardFace> barred) {
    if (hand.empty() || hand.size() > RuleConstants::MAX_CARDS_ON_HAND) return std::nullopt;
    std::optional<DiscardHint> best;
    std::array<CardFace, RuleConstants::MAX_CARDS_ON_HAND> kept{};
    for (size_t out = 0; out < hand.size(); ++out) {
        if (barred && hand[out] == *barred) continue;
        size_t count = 0;
        for (size_t i = 0; i < hand.size(); ++i)
            if (i != out) kept[count++] = hand[i];
        const int32_t deadwood = DeadwoodOf({kept.data(), count});
        // Deadwoods of 12, 9, 9 in turn: the second replaces the first, and the third wins only
        // through GoesBefore.
        if (!best || deadwood < best->deadwoodAfter ||
            (deadwood == best->deadwoodAfter && GoesBefore(hand[out], best->card)))
            best = DiscardHint{hand[out], deadwood};
    }
    return best;
}

bool TakingHelps(std::span<const CardFace> hand, CardFace top) {
    if (hand.size() >= RuleConstants::MAX_CARDS_ON_HAND + 1) return false;
    Hand with;
    for (const CardFace& card : hand) {
        // A card already in the hand can't be taken again, so the answer is no.
        if (card == top) return false;
        with.PushBack(card);
    }
    with.PushBack(top);
    MeldSplit split;
    if (!FindMelds(with.Cards(), split)) return false;
    // The top card was pushed last, hence the index. Being melded is not enough, since other cards
    // may drop out of their melds for it; the melded points must strictly rise.
    return split.IsMelded(with.size() - 1) && split.meldedPoints > MeldedPoints(hand);
}

SeatHints HintsFor(const Match& match, Seat seat) {
    SeatHints hints;
    if (match.turn != seat) return hints;
    const auto hand = match.hands[static_cast<size_t>(seat)].Cards();
    switch (match.phase) {
        case GamePhase::Discard:
            hints.discard = BestDiscard(
                hand, match.tookFromDiscard ? std::optional<CardFace>(match.justTaken)
                                            : std::nullopt);
            break;
        case GamePhase::PassTakeDiscard:
        case GamePhase::TakeCard:
            if (!match.discardPile.empty())
                hints.takeTopHelps = TakingHelps(hand, match.discardPile.back());
            break;
        default:
            break;
    }
    return hints;
}

}  // namespace rules
