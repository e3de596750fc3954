#include "rules/BotPolicy.h"

#include <algorithm>
#include <array>

#include "rules/CardRow.h"
#include "rules/EndOffer.h"
#include "rules/Melds.h"

namespace rules {

namespace {

using Cards = CardRow<RuleConstants::MAX_CARDS_ON_HAND + 1>;

// A hand with its melds as the finder splits it.
struct JudgedHand {
    std::span<const CardFace> cards;
    MeldSplit split;

    explicit JudgedHand(std::span<const CardFace> hand) : cards(hand) { FindMelds(hand, split); }

    bool IsMelded(CardFace card) const {
        for (size_t i = 0; i < cards.size(); ++i)
            if (cards[i] == card) return split.IsMelded(i);
        return false;
    }
    // The unmatched cards highest rank first, equal ranks in hand order: the order the hand
    // shows them in and the order the choices below pick from.
    Cards Unmatched() const {
        Cards out;
        for (const uint8_t position : split.Deadwood()) out.PushBack(cards[position]);
        std::stable_sort(out.cards.begin(), out.cards.begin() + out.count,
                         [](const CardFace& a, const CardFace& b) { return a.value > b.value; });
        return out;
    }
};

struct PassPoints {
    int32_t runsFirst = 0;
    int32_t setsFirst = 0;
};

PassPoints MeldedPointsWith(std::span<const CardFace> hand, CardFace card) {
    Cards faces;
    for (const CardFace& own : hand) faces.PushBack(own);
    faces.PushBack(card);
    MeldSplit split;
    PassPoints points;
    FindMeldsOnePass(faces.Cards(), MeldPass::RunsFirst, split);
    points.runsFirst = split.meldedPoints;
    FindMeldsOnePass(faces.Cards(), MeldPass::SetsFirst, split);
    points.setsFirst = split.meldedPoints;
    return points;
}

bool PairsAsRun(CardFace a, CardFace b) {
    const int32_t gap = static_cast<int32_t>(a.value) - static_cast<int32_t>(b.value);
    return a.color == b.color && (gap == 1 || gap == -1);
}

// `card` pairs with an unmatched card of the hand other than itself.
bool PairsWithUnmatched(const JudgedHand& hand, CardFace card) {
    for (size_t i = 0; i < hand.cards.size(); ++i) {
        const CardFace other = hand.cards[i];
        if (other == card || hand.split.IsMelded(i)) continue;
        if (other.value == card.value || PairsAsRun(card, other)) return true;
    }
    return false;
}

// Would `card` raise the melded points (`possible`: the better of the two searches with it),
// or pair with an unmatched card?
bool WorthForMe(const JudgedHand& hand, CardFace card, int32_t& possible) {
    const PassPoints with = MeldedPointsWith(hand.cards, card);
    possible = std::max(with.runsFirst, with.setsFirst);
    const int32_t current = hand.split.meldedPoints;
    const bool raises = with.runsFirst > current || with.setsFirst > current;
    return raises || PairsWithUnmatched(hand, card);
}

bool WorthForMe(const JudgedHand& hand, CardFace card) {
    int32_t possible = 0;
    return WorthForMe(hand, card, possible);
}

// Would `card` raise the other hand's melded points under either search? False without it.
bool WorthForOpponent(const SeatView& view, CardFace card) {
    if (!view.opponentHand) return false;
    const JudgedHand opponent(*view.opponentHand);
    const PassPoints with = MeldedPointsWith(opponent.cards, card);
    const int32_t current = opponent.split.meldedPoints;
    return with.runsFirst > current || with.setsFirst > current;
}

// The list is empty, or its only card may not be discarded: nothing to choose among.
bool NothingToChooseAmong(const SeatView& view, const Cards& cards) {
    return cards.empty() || (cards.size() == 1 && !view.MayDiscard(cards.cards[0]));
}

Move DiscardOf(const SeatView& view, CardFace card) {
    return {view.seat, MoveKind::Discard, card};
}

// A random card of `cards` that may be discarded; `cards` holds one at least.
CardFace RandomAllowed(const SeatView& view, std::span<const CardFace> cards, Rng& rng) {
    Cards allowed;
    for (const CardFace& card : cards)
        if (view.MayDiscard(card)) allowed.PushBack(card);
    return allowed.cards[static_cast<size_t>(rng.Below(static_cast<int32_t>(allowed.size())))];
}

// A random unmatched card that may be discarded, or any allowed card of the hand when the
// only unmatched card is the one just taken (or there is none).
CardFace RandomUnmatched(const SeatView& view, const JudgedHand& hand, Rng& rng) {
    const Cards unmatched = hand.Unmatched();
    if (NothingToChooseAmong(view, unmatched)) return RandomAllowed(view, view.hand, rng);
    return RandomAllowed(view, unmatched.Cards(), rng);
}

Move TakeDiscard(const SeatView& view) {
    return {view.seat, MoveKind::TakeDiscard, {}};
}
Move TakeStock(const SeatView& view) {
    return {view.seat, MoveKind::TakeStock, {}};
}
Move Pass(const SeatView& view) {
    return {view.seat, MoveKind::Pass, {}};
}
// A pile chosen as the discard pile takes the stock when the discard pile is empty.
Move TakePile(const SeatView& view, bool discardPile) {
    return discardPile && view.discardTop ? TakeDiscard(view) : TakeStock(view);
}

// The declaration the hand offers, when it may end the round now.
bool OfferedDeclaration(const SeatView& view, const JudgedHand& hand, Move& out) {
    const EndOffer offer = OfferFor(hand.cards, hand.split);
    MoveKind kind = MoveKind::Knock;
    if (!offer.canDeclare || !DeclarationOf(offer.winType, kind)) return false;
    out = {view.seat, kind, {}};
    return true;
}

// What the medium and hard discards choose among: the unmatched cards less those `keep`
// holds back, or `fallback` of the unmatched cards when that leaves nothing.
template <class Keep, class Fallback>
CardFace WasteCard(const SeatView& view, const JudgedHand& hand, Rng& rng, Keep keep,
                   Fallback fallback) {
    const Cards unmatched = hand.Unmatched();
    if (NothingToChooseAmong(view, unmatched)) return RandomAllowed(view, view.hand, rng);
    Cards cards;
    for (const CardFace& card : unmatched.Cards())
        if (!keep(card)) cards.PushBack(card);
    if (NothingToChooseAmong(view, cards)) cards = fallback(unmatched);
    return RandomAllowed(view, cards.Cards(), rng);
}

Move MediumDiscard(const SeatView& view, Rng& rng) {
    const JudgedHand hand(view.hand);
    Move declaration;
    if (OfferedDeclaration(view, hand, declaration)) return declaration;
    const CardFace card = WasteCard(
        view, hand, rng, [&](CardFace c) { return PairsWithUnmatched(hand, c); },
        [](const Cards& unmatched) { return unmatched; });
    return DiscardOf(view, card);
}

Move HardDiscard(const SeatView& view, Rng& rng) {
    const JudgedHand hand(view.hand);
    // Only with the lower deadwood (over the whole hand, before any discard), or none: a hand
    // that could knock but would lose the comparison keeps playing.
    const int32_t own = hand.split.deadwoodPoints;
    bool lower = own == 0;
    if (view.opponentHand) lower = lower || own < JudgedHand(*view.opponentHand).split.deadwoodPoints;
    Move declaration;
    if (lower && OfferedDeclaration(view, hand, declaration)) return declaration;
    const CardFace card = WasteCard(
        view, hand, rng,
        [&](CardFace c) { return PairsWithUnmatched(hand, c) || WorthForOpponent(view, c); },
        [&](const Cards& unmatched) {
            Cards cards;
            for (const CardFace& c : unmatched.Cards())
                if (!WorthForOpponent(view, c)) cards.PushBack(c);
            return NothingToChooseAmong(view, cards) ? unmatched : cards;
        });
    return DiscardOf(view, card);
}

// The draw between the two tops, in the order of its tie-breaks.
Move HardDraw(const SeatView& view) {
    if (!view.discardTop) return TakeStock(view);
    if (!view.stockTop) return TakeDiscard(view);
    const JudgedHand hand(view.hand);
    const CardFace discardTop = *view.discardTop;
    const CardFace stockTop = *view.stockTop;
    int32_t discardScore = 0;
    int32_t stockScore = 0;
    const bool discardWorth = WorthForMe(hand, discardTop, discardScore);
    const bool stockWorth = WorthForMe(hand, stockTop, stockScore);
    if (discardScore > stockScore) return TakeDiscard(view);
    if (stockScore > discardScore) return TakeStock(view);
    // The stock card is the one the other seat could draw next; the discard pile's top is
    // buried by this seat's own discard anyway.
    if (WorthForOpponent(view, stockTop)) return TakeStock(view);
    if (discardWorth) return TakeDiscard(view);
    if (stockWorth) return TakeStock(view);
    if (CardPoints(discardTop) < CardPoints(stockTop)) return TakeDiscard(view);
    return TakeStock(view);
}

}  // namespace

Move ChooseForTimedOutSeat(const SeatView& view, Rng& rng) {
    switch (view.phase) {
        case GamePhase::PassTakeDiscard:
            return rng.Coin() ? Pass(view) : TakePile(view, true);
        case GamePhase::TakeCard:
            return TakePile(view, !rng.Coin());
        case GamePhase::Discard:
            return DiscardOf(view, RandomUnmatched(view, JudgedHand(view.hand), rng));
        default:
            return TakeStock(view);
    }
}

Move ChooseEasy(const SeatView& view, Rng& rng) {
    switch (view.phase) {
        case GamePhase::PassTakeDiscard:
            return rng.Coin() ? TakePile(view, true) : Pass(view);
        case GamePhase::TakeCard:
            return TakePile(view, !rng.Coin());
        case GamePhase::Discard: {
            const JudgedHand hand(view.hand);
            Move declaration;
            if (OfferedDeclaration(view, hand, declaration)) return declaration;
            return DiscardOf(view, RandomUnmatched(view, hand, rng));
        }
        default:
            return TakeStock(view);
    }
}

Move ChooseMedium(const SeatView& view, Rng& rng) {
    switch (view.phase) {
        case GamePhase::PassTakeDiscard:
            if (!view.discardTop) return Pass(view);
            return WorthForMe(JudgedHand(view.hand), *view.discardTop) ? TakeDiscard(view)
                                                                       : Pass(view);
        case GamePhase::TakeCard:
            if (!view.discardTop) return TakeStock(view);
            return TakePile(view, WorthForMe(JudgedHand(view.hand), *view.discardTop));
        case GamePhase::Discard:
            return MediumDiscard(view, rng);
        default:
            return TakeStock(view);
    }
}

Move ChooseHard(const SeatView& view, Rng& rng) {
    switch (view.phase) {
        case GamePhase::PassTakeDiscard: {
            if (!view.discardTop) return Pass(view);
            const CardFace top = *view.discardTop;
            const bool worth = WorthForMe(JudgedHand(view.hand), top) || WorthForOpponent(view, top);
            return worth ? TakeDiscard(view) : Pass(view);
        }
        case GamePhase::TakeCard:
            return HardDraw(view);
        case GamePhase::Discard:
            return HardDiscard(view, rng);
        default:
            return TakeStock(view);
    }
}

const char* BotLevelName(BotLevel level) {
    static constexpr const char* kNames[] = {"easy", "medium", "hard"};
    return kNames[static_cast<size_t>(level)];
}

Move Choose(BotLevel level, const SeatView& view, Rng& rng) {
    switch (level) {
        case BotLevel::Easy:
            return ChooseEasy(view, rng);
        case BotLevel::Hard:
            return ChooseHard(view, rng);
        case BotLevel::Medium:
            break;
    }
    return ChooseMedium(view, rng);
}

}  // namespace rules
