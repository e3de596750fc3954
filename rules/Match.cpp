/*
 * Runs a two-seat card game as a state machine over one Match value. StartMatch and DealNextRound
 * deal a round; from there Apply checks a move against LegalMoves and hands it to one helper,
 * which moves the cards, sets turn and phase and appends events. A turn is a draw followed by a
 * discard or a declaration, and a declaration leads through Declare into ScoreTheRound, which ends
 * the round or the game. The helpers do not check their preconditions, so they must run behind
 * IsLegal, and they rely on the public functions to clear `events` first.
 */
#include "rules/Match.h"

#include <algorithm>

#include "rules/DealOrder.h"
#include "rules/Melds.h"

namespace rules {

namespace {

using Hand = CardRow<RuleConstants::MAX_CARDS_ON_HAND>;

size_t Slot(Seat seat) {
    return static_cast<size_t>(seat);
}

int32_t NextSeed(int32_t seed) {
    // The seed advances like a 32-bit integer, wrapping around.
    return static_cast<int32_t>(static_cast<uint32_t>(seed) +
                                static_cast<uint32_t>(RuleConstants::SEED_INCREASE_STEP));
}

void Deal(Match& match, MatchEvents& events) {
    match.seed = NextSeed(match.seed);
    const std::array<CardFace, RuleConstants::DECK_SIZE> order = DealOrder(match.seed);
    // Hands and piles may still hold the last round's cards. The scores and the round counts are
    // left alone, so they carry over.
    for (Hand& hand : match.hands) hand.Clear();
    match.stock.Clear();
    match.discardPile.Clear();
    const Seat second = OtherSeat(match.starter);
    size_t next = 0;
    for (int32_t card = 0; card < RuleConstants::CARDS_IN_START_HAND; ++card) {
        // The seats are dealt by turns: the starter gets entries 0, 2, 4 and so on, the other seat
        // 1, 3, 5, and the entry after both hands is the upcard.
        match.hands[Slot(match.starter)].InsertSorted(order[next++]);
        match.hands[Slot(second)].InsertSorted(order[next++]);
    }
    match.discardPile.PushBack(order[next++]);
    // The stock is dealt from its bottom: the last card of the order is its top.
    for (; next < order.size(); ++next) match.stock.PushBack(order[next]);
    match.phase = GamePhase::PassTakeDiscard;
    match.turn = match.starter;
    match.passes = 0;
    match.tookFromDiscard = false;
    // A big gin sets no discard, so without this reset the last round's would still show.
    match.roundEnd = RoundEnd{};
    events.Add({MatchEventKind::Dealt, match.starter, {}, match.seed});
}

// The stock's last card has gone: the discard pile, bottom to top, in the seeded order of the
// round's seed, is the new stock (its first card at the bottom).
void Refill(Match& match, MatchEvents& events) {
    const size_t count = match.discardPile.size();
    if (count == 0) return;
    std::array<int32_t, RuleConstants::DECK_SIZE> order{};
    std::array<int32_t, RuleConstants::DECK_SIZE> keys{};
    // The seed is read but not advanced, so a refill does not shift the seeds of later rounds.
    SeededPermutation(match.seed, {order.data(), count}, {keys.data(), count});
    // Each order entry is a position in the discard pile: with three cards and the order 2, 0, 1,
    // the pile's top card goes to the bottom of the stock and its middle card ends on top.
    for (size_t i = 0; i < count; ++i)
        match.stock.PushBack(match.discardPile.cards[static_cast<size_t>(order[i])]);
    match.discardPile.Clear();
    events.Add({MatchEventKind::Refilled, match.turn, {}, static_cast<int32_t>(count)});
}

void EndTurn(Match& match) {
    match.turn = OtherSeat(match.turn);
    // The bar on giving back the card just taken lasts for one turn only.
    match.tookFromDiscard = false;
    match.phase = GamePhase::TakeCard;
}

// The cards of `hand` in no meld, highest rank first, equal ranks in hand order.
void DeadwoodHighestFirst(const Hand& hand, const MeldSplit& split, Hand& out) {
    out.Clear();
    for (const uint8_t position : split.Deadwood()) out.PushBack(hand.cards[position]);
    // The sort stops at `count`, since the row's array has fixed room and what lies past the count
    // is no part of the hand.
    std::stable_sort(out.cards.begin(), out.cards.begin() + out.count,
                     [](const CardFace& a, const CardFace& b) { return a.value > b.value; });
}

// Expects Declare to have set the declarer and the win type and to have removed the discard,
// because the melds are found in the hands as they stand.
void ScoreTheRound(Match& match, MatchEvents& events) {
    RoundEnd& end = match.roundEnd;
    const Seat defender = OtherSeat(end.declarer);
    const Hand& declarerHand = match.hands[Slot(end.declarer)];
    const Hand& defenderHand = match.hands[Slot(defender)];
    MeldSplit declarerSplit;
    MeldSplit defenderSplit;
    FindMelds(declarerHand.Cards(), declarerSplit);
    FindMelds(defenderHand.Cards(), defenderSplit);
    DeadwoodHighestFirst(defenderHand, defenderSplit, end.defenderDeadwood);
    end.deadwood[Slot(end.declarer)] = declarerSplit.deadwoodPoints;
    end.deadwood[Slot(defender)] = defenderSplit.deadwoodPoints;

    RoundScoreInput input;
    input.declarer = end.declarer;
    input.declared = end.declared;
    input.deadwood = end.deadwood;
    input.scoresBefore = match.scores;
    input.bonusPoints = match.setup.bonusPoints;
    end.layoffs = LayoffPlan{};
    if (end.declared == WinType::Knock) {
        PlanLayoffs(declarerSplit, declarerHand.Cards(), end.defenderDeadwood.Cards(),
                    end.layoffs);
        for (const Layoff& layoff : end.layoffs.Layoffs()) {
            // The layoff names a position in the sorted deadwood row, not in the defender's hand.
            const CardFace card = end.defenderDeadwood.cards[layoff.card];
            // Only the scoring copy shrinks: with 24 points of deadwood and layoffs worth 5 and 3,
            // ScoreRound sees 16 while end.deadwood keeps 24.
            input.deadwood[Slot(defender)] -= CardPoints(card);
            events.Add({MatchEventKind::LaidOff, defender, card, layoff.meld});
        }
    }
    end.outcome = ScoreRound(input);
    match.scores = end.outcome.scores;
    ++match.roundsPlayed;
    const Seat winner = end.outcome.winner;
    // Counted before SettleGame below, which must see this round among those won.
    ++match.roundsWon[Slot(winner)];
    events.Add({MatchEventKind::RoundScored, winner, {}, end.outcome.points});
    const GameType gameType = match.setup.gameType;
    // Only the round winner's new total is held against the target.
    const bool over = GameIsOver(gameType, match.scores[Slot(winner)],
                                 TargetPoints(gameType, match.setup.pointsToWin));
    match.phase = over ? GamePhase::GameEnded : GamePhase::RoundEnded;
    if (!over) return;
    match.result = SettleGame(gameType, winner, match.scores, match.roundsWon);
    end.outcome.coinChange = match.result.coinChange;
    events.Add({MatchEventKind::GameOver, winner, {}, match.scores[Slot(winner)]});
}

void TakeFromDiscard(Match& match, MatchEvents& events) {
    const CardFace card = match.discardPile.PopBack();
    match.hands[Slot(match.turn)].InsertSorted(card);
    match.tookFromDiscard = true;
    // LegalMoves reads this together with tookFromDiscard to leave the card out of the discards.
    match.justTaken = card;
    match.phase = GamePhase::Discard;
    events.Add({MatchEventKind::TookDiscard, match.turn, card, 0});
}

void TakeFromStock(Match& match, MatchEvents& events) {
    const CardFace card = match.stock.PopBack();
    match.hands[Slot(match.turn)].InsertSorted(card);
    // A card from the stock may be discarded at once, unlike one from the discard pile.
    match.tookFromDiscard = false;
    match.phase = GamePhase::Discard;
    events.Add({MatchEventKind::TookStock, match.turn, card, 0});
    // Refilling right after the draw means the next seat finds a stock again. The drawer still has
    // to discard, and that card starts the new pile.
    if (match.stock.empty()) Refill(match, events);
}

void Pass(Match& match, MatchEvents& events) {
    // Recorded before the turn changes, so the event names the seat that passed.
    events.Add({MatchEventKind::Passed, match.turn, {}, 0});
    ++match.passes;
    // The first pass moves the offer to the other seat; the second brings the turn back to the
    // starter.
    match.turn = OtherSeat(match.turn);
    // Both passed: the seat offered the upcard first draws from the stock.
    if (match.passes == 2) match.phase = GamePhase::TakeStockPile;
}

void Discard(Match& match, CardFace card, MatchEvents& events) {
    Hand& hand = match.hands[Slot(match.turn)];
    // The legal discards were listed from this same hand, so Find meets the card.
    hand.RemoveAt(static_cast<size_t>(hand.Find(card)));
    match.discardPile.PushBack(card);
    events.Add({MatchEventKind::Discarded, match.turn, card, 0});
    EndTurn(match);
}

void Declare(Match& match, WinType type, MatchEvents& events) {
    RoundEnd& end = match.roundEnd;
    end.declarer = match.turn;
    end.declared = type;
    Hand& hand = match.hands[Slot(match.turn)];
    if (type == WinType::BigGin) {
        events.Add({MatchEventKind::WentBigGin, match.turn, {}, 0});
    } else {
        // The highest unmatched card goes, also when it is the one just taken.
        const EndOffer offer = OfferFor(hand.Cards());
        // Copied before RemoveAt, after which the position no longer names this card.
        end.discard = hand.cards[static_cast<size_t>(offer.discard)];
        hand.RemoveAt(static_cast<size_t>(offer.discard));
        match.discardPile.PushBack(end.discard);
        const MatchEventKind kind =
            type == WinType::Gin ? MatchEventKind::WentGin : MatchEventKind::Knocked;
        events.Add({kind, match.turn, end.discard, 0});
    }
    ScoreTheRound(match, events);
}

WinType DeclaredType(MoveKind kind) {
    switch (kind) {
        case MoveKind::Gin:
            return WinType::Gin;
        case MoveKind::BigGin:
            return WinType::BigGin;
        default:
            return WinType::Knock;
    }
}

}  // namespace

Match StartMatch(const MatchSetup& setup, MatchEvents& events) {
    events.Clear();
    Match match;
    match.setup = setup;
    match.seed = setup.seed;
    match.starter = setup.humanStarts ? Seat::Human : Seat::Opponent;
    Deal(match, events);
    return match;
}

bool DealNextRound(Match& match, MatchEvents& events) {
    events.Clear();
    // A refusal leaves the match as it was, but `events` is already empty by then.
    if (match.phase != GamePhase::RoundEnded) return false;
    Deal(match, events);
    return true;
}

EndOffer OfferOf(const Match& match, Seat seat) {
    return OfferFor(match.hands[Slot(seat)].Cards());
}

void LegalMoves(const Match& match, Seat seat, MoveList& out) {
    out.count = 0;
    if (seat != match.turn) return;
    switch (match.phase) {
        case GamePhase::PassTakeDiscard:
            out.Add({seat, MoveKind::Pass, {}});
            if (!match.discardPile.empty()) out.Add({seat, MoveKind::TakeDiscard, {}});
            return;
        case GamePhase::TakeStockPile:
            if (!match.stock.empty()) out.Add({seat, MoveKind::TakeStock, {}});
            return;
        case GamePhase::TakeCard:
            if (!match.stock.empty()) out.Add({seat, MoveKind::TakeStock, {}});
            if (!match.discardPile.empty()) out.Add({seat, MoveKind::TakeDiscard, {}});
            return;
        case GamePhase::Discard: {
            for (const CardFace& card : match.hands[Slot(seat)].Cards()) {
                // With eleven cards this leaves ten discards, or eleven after a draw from the
                // stock; a declaration makes twelve moves at most, within MoveList's room of
                // sixteen.
                if (match.tookFromDiscard && card == match.justTaken) continue;
                out.Add({seat, MoveKind::Discard, card});
            }
            const EndOffer offer = OfferOf(match, seat);
            MoveKind declaration = MoveKind::Knock;
            // `declaration` is read only once DeclarationOf has set it; its starting value is
            // never offered by itself.
            if (offer.canDeclare && DeclarationOf(offer.winType, declaration))
                out.Add({seat, declaration, {}});
            return;
        }
        default:
            return;
    }
}

bool IsLegal(const Match& match, const Move& move) {
    MoveList legal;
    // Asking for the move's own seat gives an empty list out of turn, so such a move is refused.
    LegalMoves(match, move.seat, legal);
    return legal.Contains(move);
}

bool Apply(Match& match, const Move& move, MatchEvents& events) {
    events.Clear();
    // Nothing in the match may change before this check: the helpers pop piles and look up cards
    // on the strength of it.
    if (!IsLegal(match, move)) return false;
    switch (move.kind) {
        case MoveKind::Pass:
            Pass(match, events);
            break;
        case MoveKind::TakeDiscard:
            TakeFromDiscard(match, events);
            break;
        case MoveKind::TakeStock:
            TakeFromStock(match, events);
            break;
        case MoveKind::Discard:
            Discard(match, move.card, events);
            break;
        case MoveKind::Knock:
        case MoveKind::Gin:
        case MoveKind::BigGin:
            Declare(match, DeclaredType(move.kind), events);
            break;
    }
    return true;
}

}  // namespace rules
