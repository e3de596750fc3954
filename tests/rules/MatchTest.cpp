// The game as a value: the seeded deal, the upcard offer, the draw and discard rules, the
// refill, the declarations with their forced discard, the layoffs, the score and the game's
// end, and a referee run over many seeded games of random legal moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <string>
#include <vector>

#include "rules/DealOrder.h"
#include "rules/Match.h"
#include "tests/rules/FaceList.h"

namespace {

using rules::Match;
using rules::MatchEvents;
using rules::MatchEventKind;
using rules::Move;
using rules::MoveKind;
using rules::MoveList;
using rules::Seat;

// Builds every match here from a seed. The deal's events go into a local list and are dropped, so
// a test sees only the events of its own moves. Setup fields other than seed and starter keep
// their defaults, and the tests below rely on those giving a quick, one-round game.
Match Start(int32_t seed, bool humanStarts = true) {
    MatchEvents events;
    rules::MatchSetup setup;
    setup.seed = seed;
    setup.humanStarts = humanStarts;
    return rules::StartMatch(setup, events);
}

// Replaces a row's content. Hands need the sorted form, because that is how the deal leaves them.
// Stock and discard pile need the order as written, because their last card is the top: it is the
// next one drawn, or the one open to be taken.
template <size_t N>
void Fill(rules::CardRow<N>& row, const std::string& codes, bool sorted) {
    row.Clear();
    for (const CardFace& face : Faces(codes)) {
        if (sorted) {
            row.InsertSorted(face);
        } else {
            row.PushBack(face);
        }
    }
}

// The human to discard or declare with an eleven-card hand against a ten-card hand.
Match HumanToDiscard(const std::string& human, const std::string& opponent) {
    // Only hands, phase and turn are replaced; stock and discard pile stay as seed 1 dealt them.
    // The same card can therefore lie in two places, and the total is 11 + 10 + 31 + 1 = 53. Use
    // this for rules that look at the hands, not for checks on the whole deck.
    Match match = Start(1);
    Fill(match.hands[0], human, true);
    Fill(match.hands[1], opponent, true);
    match.phase = GamePhase::Discard;
    match.turn = Seat::Human;
    return match;
}

// Without a code the move carries a default card, which suits passes, draws and declarations. With
// one, only the first card of the list is used.
Move Of(Seat seat, MoveKind kind, const std::string& card = "") {
    Move move{seat, kind, {}};
    if (!card.empty()) move.card = Faces(card).front();
    return move;
}

// Shown when a move is refused in the random games. The kinds appear as the enum's numbers, so
// read them against the order of MatchEventKind.
std::string KindsOf(const MatchEvents& events) {
    std::string out;
    for (const rules::MatchEvent& event : events.Events())
        out += std::to_string(static_cast<int>(event.kind)) + " ";
    return out;
}

// The four places a card can be. After a deal this is 10 + 10 + 31 + 1 = 52, and a move may only
// shift cards between them.
int CardsInPlay(const Match& match) {
    return static_cast<int>(match.hands[0].size() + match.hands[1].size() + match.stock.size() +
                            match.discardPile.size());
}

TEST(MatchTest, DealsTheSeededOrderStarterFirstWithTheNextCardUpAndTheRestAsStock) {
    for (const bool humanStarts : {true, false}) {
        const Match match = Start(12345, humanStarts);
        // The match advances the seed before it deals, and keeps the advanced value. Feeding 12345
        // itself to DealOrder would give a different deal from the one under test.
        const int32_t roundSeed = 12345 + RuleConstants::SEED_INCREASE_STEP;
        EXPECT_EQ(match.seed, roundSeed);
        const auto order = rules::DealOrder(roundSeed);
        const Seat starter = humanStarts ? Seat::Human : Seat::Opponent;
        std::vector<CardFace> first;
        std::vector<CardFace> second;
        // Cards go out alternately: positions 0, 2, ... 18 to the starter and 1, 3, ... 19 to the
        // other seat.
        for (int i = 0; i < 20; ++i) (i % 2 == 0 ? first : second).push_back(order[i]);
        // The hands are held in card-number order, not in the order dealt, so the expected cards
        // must be sorted the same way before their codes are compared.
        const auto sorted = [](std::vector<CardFace> cards) {
            std::sort(cards.begin(), cards.end(), [](CardFace a, CardFace b) {
                return rules::CardNumber(a) < rules::CardNumber(b);
            });
            return Codes(cards);
        };
        EXPECT_EQ(Codes(match.hands[static_cast<size_t>(starter)].Cards()), sorted(first));
        EXPECT_EQ(Codes(match.hands[static_cast<size_t>(rules::OtherSeat(starter))].Cards()),
                  sorted(second));
        // Position 20 follows the twenty dealt cards and becomes the upcard. Positions 21 to 51
        // are left for the stock, which makes 31.
        EXPECT_EQ(Codes(match.discardPile.Cards()), rules::FaceCode(order[20]));
        ASSERT_EQ(match.stock.size(), 31u);
        EXPECT_EQ(match.stock.back(), order[51]);  // drawn from the far end of the order
        EXPECT_EQ(match.phase, GamePhase::PassTakeDiscard);
        EXPECT_EQ(match.turn, starter);
    }
}

// The offer goes to the starter first, then to the other seat. A second pass returns the turn to
// the starter in a phase of its own, where the refused upcard can no longer be taken and passing
// is over too.
TEST(MatchTest, BothPassingOnTheUpcardLeavesTheStarterToDrawFromTheStockOnly) {
    Match match = Start(7);
    MatchEvents events;
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, MoveKind::Pass), events));
    EXPECT_EQ(match.turn, Seat::Opponent);
    EXPECT_EQ(match.phase, GamePhase::PassTakeDiscard);
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Opponent, MoveKind::Pass), events));
    EXPECT_EQ(match.turn, Seat::Human);
    EXPECT_EQ(match.phase, GamePhase::TakeStockPile);
    MoveList legal;
    rules::LegalMoves(match, Seat::Human, legal);
    ASSERT_EQ(legal.count, 1);
    EXPECT_EQ(legal.moves[0].kind, MoveKind::TakeStock);
    const Match before = match;
    EXPECT_FALSE(rules::Apply(match, Of(Seat::Human, MoveKind::TakeDiscard), events));
    EXPECT_FALSE(rules::Apply(match, Of(Seat::Human, MoveKind::Pass), events));
    // The count is zero although two passes were applied with the same list: each call starts the
    // list afresh, and a refused move leaves it empty.
    EXPECT_EQ(events.count, 0);
    EXPECT_EQ(match.stock.size(), before.stock.size());
}

TEST(MatchTest, TheCardJustTakenFromThePileCannotGoBackThisTurnButCanNextTurn) {
    Match match = Start(99);
    MatchEvents events;
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, MoveKind::Pass), events));
    const CardFace upcard = match.discardPile.back();
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Opponent, MoveKind::TakeDiscard), events));
    ASSERT_EQ(events.count, 1);
    EXPECT_EQ(events.events[0].kind, MatchEventKind::TookDiscard);
    EXPECT_EQ(match.phase, GamePhase::Discard);
    EXPECT_EQ(match.turn, Seat::Opponent);
    // Kept for the whole test: the same move must be refused now and legal on the opponent's next
    // turn, which shows that the ban belongs to the turn and not to the card.
    const Move back{Seat::Opponent, MoveKind::Discard, upcard};
    EXPECT_FALSE(rules::IsLegal(match, back));
    EXPECT_FALSE(rules::Apply(match, back, events));
    EXPECT_EQ(match.hands[1].size(), 11u);

    // Picks a card that is certainly not the upcard: the first in the hand, or the second if the
    // first is the upcard.
    const CardFace other = match.hands[1].cards[match.hands[1].cards[0] == upcard ? 1 : 0];
    ASSERT_TRUE(rules::Apply(match, {Seat::Opponent, MoveKind::Discard, other}, events));
    EXPECT_EQ(match.turn, Seat::Human);
    EXPECT_EQ(match.phase, GamePhase::TakeCard);
    // The opponent's next turn: the card it kept is free again.
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, MoveKind::TakeStock), events));
    // Any card will do here, even the one just drawn, since the ban concerns only a card taken
    // from the discard pile.
    ASSERT_TRUE(rules::Apply(match, {Seat::Human, MoveKind::Discard, match.hands[0].cards[0]},
                             events));
    // The opponent must draw before the check, because a discard is legal only in the discard
    // phase. Drawing from the stock also keeps a new ban from arising.
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Opponent, MoveKind::TakeStock), events));
    EXPECT_TRUE(rules::IsLegal(match, back));
}

TEST(MatchTest, AMoveOutOfTurnOrOfACardNotHeldIsRefusedAndChangesNothing) {
    Match match = Start(5);
    MatchEvents events;
    EXPECT_FALSE(rules::Apply(match, Of(Seat::Opponent, MoveKind::Pass), events));
    // While the upcard is on offer the stock is closed, even to the seat on turn.
    EXPECT_FALSE(rules::Apply(match, Of(Seat::Human, MoveKind::TakeStock), events));
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, MoveKind::TakeDiscard), events));
    // A card of the other hand is certain not to be held, as the two hands come from one deck.
    const CardFace notHeld = match.hands[1].cards[0];
    EXPECT_FALSE(rules::Apply(match, {Seat::Human, MoveKind::Discard, notHeld}, events));
    // This depends on the hand that seed 5 deals having no knock to offer after the upcard is
    // taken. Another seed could make the knock legal.
    EXPECT_FALSE(rules::Apply(match, Of(Seat::Human, MoveKind::Knock), events));
    EXPECT_EQ(match.hands[0].size(), 11u);
    EXPECT_EQ(match.hands[1].size(), 10u);
}

TEST(MatchTest, TheStocksLastCardBringsTheDiscardPileBackInTheSeededOrder) {
    Match match = HumanToDiscard("AC 2C 3C 5D 6D 7D 9H TH JH KS QD", "AH 2H 3H 5S 6S 7S 9C TC JC KD");
    match.phase = GamePhase::TakeCard;
    // The helper's eleven-card hand is cut back to ten by leaving out QD, which becomes the only
    // stock card. Drawing it empties the stock and so forces the refill within the same move.
    Fill(match.hands[0], "AC 2C 3C 5D 6D 7D 9H TH JH KS", true);
    Fill(match.stock, "QD", false);
    Fill(match.discardPile, "4C 8D 4S 8S QH", false);
    MatchEvents events;
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, MoveKind::TakeStock), events));
    ASSERT_EQ(events.count, 2);
    EXPECT_EQ(events.events[1].kind, MatchEventKind::Refilled);
    // The event's value is the number of cards brought back, here the whole pile of five.
    EXPECT_EQ(events.events[1].value, 5);
    std::array<int32_t, 5> order{};
    std::array<int32_t, 5> keys{};
    // The seed is read after the move, as the match then holds it. Each entry of the order is an
    // index into the old pile, and the card it names takes the next place in the stock, so the
    // last entry names the next card to be drawn.
    ASSERT_TRUE(rules::SeededPermutation(match.seed, order, keys));
    const std::vector<CardFace> pile = Faces("4C 8D 4S 8S QH");
    std::vector<CardFace> expected;
    for (const int32_t index : order) expected.push_back(pile[static_cast<size_t>(index)]);
    EXPECT_EQ(Codes(match.stock.Cards()), Codes(expected));
    // No upcard is held back from the refill. The pile stays empty until the player, who now holds
    // eleven cards, discards.
    EXPECT_TRUE(match.discardPile.empty());
    EXPECT_EQ(match.phase, GamePhase::Discard);
}

// The limit of ten is inclusive: with KC and KH free the deadwood is 20, and discarding one king
// leaves exactly 10, which still allows a knock.
TEST(MatchTest, AKnockIsOfferedOnlyWithinTenAfterTheDiscardAndDiscardsTheHighestFreeCard) {
    struct Case {
        const char* human;
        bool offered;
        MoveKind kind;
        const char* discard;
    };
    const Case cases[] = {
        // Deadwood 4H KS: 14 less the king = 4.
        {"AC 2C 3C 5D 6D 7D 9H 9S 9D 4H KS", true, MoveKind::Knock, "KS"},
        // 9H 9S 4H QS KS: 42 less the king = 32.
        {"AC 2C 3C 5D 6D 7D 9H 9S 4H QS KS", false, MoveKind::Knock, ""},
        // Equal ranks: the clubs king goes first.
        {"AC 2C 3C 5D 6D 7D 9H 9S 9D KC KH", true, MoveKind::Knock, "KC"},
        // One free card: gin.
        {"AC 2C 3C 5D 6D 7D 9H 9S 9D 9C KH", true, MoveKind::Gin, "KH"},
        {"AC 2C 3C 4C 5D 6D 7D 9H 9S 9D 9C", true, MoveKind::BigGin, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.human);
        Match match = HumanToDiscard(c.human, "AH 2H 3H 5S 6S 7S TC JC QC KD");
        // The declaration names no card. The rules choose the discard themselves, and the checks
        // below read it from the first event and from the top of the pile.
        const Move declare = Of(Seat::Human, c.kind);
        EXPECT_EQ(rules::IsLegal(match, declare), c.offered);
        if (!c.offered) continue;
        // Only the type the hand offers.
        for (const MoveKind other : {MoveKind::Knock, MoveKind::Gin, MoveKind::BigGin})
            if (other != c.kind) {
                EXPECT_FALSE(rules::IsLegal(match, Of(Seat::Human, other)));
            }
        MatchEvents events;
        ASSERT_TRUE(rules::Apply(match, declare, events));
        EXPECT_EQ(match.roundEnd.declarer, Seat::Human);
        if (c.kind != MoveKind::BigGin) {
            EXPECT_EQ(rules::FaceCode(events.events[0].card), c.discard);
            EXPECT_EQ(rules::FaceCode(match.discardPile.back()), c.discard);
            EXPECT_EQ(match.hands[0].size(), 10u);
        } else {
            // A big gin melds all eleven cards, so nothing is discarded and the hand keeps its
            // size.
            EXPECT_EQ(match.hands[0].size(), 11u);
        }
        EXPECT_EQ(match.phase, GamePhase::GameEnded);
    }
}

// In the first case the free cards AD 2H 3D 2C 9D lose the nine, leaving the knocker 8. Had the 9S
// followed the 8S onto the run, the score would be 41 - 21 - 8 = 12 instead of 21. In the undercut
// the 8S would fit the run too, but it stays in the defender's set of eights.
TEST(MatchTest, TheRoundIsScoredAfterTheLayoffsWithUndercutGinAndBigGin) {
    struct Case {
        const char* human;
        const char* opponent;
        MoveKind kind;
        WinType winType;
        Seat winner;
        int32_t points;
        const char* laidOff;
    };
    const Case cases[] = {
        // The knocker's run 5-6-7S takes the defender's 4S and 8S, not the 9S: 41 - 12 - 8.
        {"5S 6S 7S TC JC QC AD 2H 3D 2C 9D", "4S 8S 9S KD QD JH TH 9H 8H 7H", MoveKind::Knock,
         WinType::Knock, Seat::Human, 21, "4S 8S"},
        // A fourth seven goes onto the knocker's set of three: 36 - 7 - 8.
        {"7C 7D 7H TC JC QC AD 2H 3D 2C 9D", "7S KD QD JH TH 9H 8H 5S 3S AS", MoveKind::Knock,
         WinType::Knock, Seat::Human, 21, "7S"},
        // Knocker 8, defender 8 after the layoffs: the defender wins 25.
        {"5S 6S 7S TC JC QC AD 2H 3D 2C KD", "8D 8C 8S 9H 9D 9C 4S 3H 4H AH", MoveKind::Knock,
         WinType::Undercut, Seat::Opponent, 25, "4S"},
        // Gin against 39 deadwood: 64, nothing laid off.
        {"5S 6S 7S TC JC QC 9D 9H 9C 8S KD", "4S 8D 7D KH QH 2C 3C 4C 5C 6C", MoveKind::Gin,
         WinType::Gin, Seat::Human, 64, ""},
        {"5S 6S 7S TC JC QC 9D 9H 9C 8S 4S", "KS 8D 7D KH QH 2C 3C 4C 5C 6C", MoveKind::BigGin,
         WinType::BigGin, Seat::Human, 45 + 50, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.human);
        // The gin case has a 4S that would extend the 5-6-7-8S run, so its empty list of layoffs
        // shows that gin shuts them out, and not merely that no card fits. Its score is 39 + 25 =
        // 64.
        Match match = HumanToDiscard(c.human, c.opponent);
        MatchEvents events;
        ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, c.kind), events));
        const rules::RoundOutcome& outcome = match.roundEnd.outcome;
        EXPECT_EQ(outcome.winType, c.winType);
        EXPECT_EQ(outcome.winner, c.winner);
        EXPECT_EQ(outcome.points, c.points);
        std::vector<CardFace> laidOff;
        // The layoffs are compared in the order of their events, so a change in the order of
        // laying off fails here even when the points agree.
        for (const rules::MatchEvent& event : events.Events())
            if (event.kind == MatchEventKind::LaidOff) laidOff.push_back(event.card);
        EXPECT_EQ(Codes(laidOff), c.laidOff);
        EXPECT_EQ(match.scores[static_cast<size_t>(c.winner)], c.points);
        const rules::MatchEvent& last = events.events[events.count - 1];
        EXPECT_EQ(last.kind, MatchEventKind::GameOver);
        // The closing event names the winner of the game, who after an undercut is not the seat
        // that declared.
        EXPECT_EQ(last.seat, c.winner);
        EXPECT_EQ(match.roundsPlayed, 1);
    }
}

TEST(MatchTest, AQuickGameEndsWithItsRoundAndDealsNoOther) {
    Match match =
        HumanToDiscard("AC 2C 3C 5D 6D 7D 9H 9S 9D 4H KS", "AH 2H 3H 5S 6S 7S TC JC QC KD");
    MatchEvents events;
    ASSERT_TRUE(rules::Apply(match, Of(Seat::Human, MoveKind::Knock), events));
    EXPECT_EQ(match.phase, GamePhase::GameEnded);
    MoveList legal;
    // Both seats are asked, since an ended game must leave no move to either, whatever the turn
    // still says.
    rules::LegalMoves(match, Seat::Human, legal);
    EXPECT_EQ(legal.count, 0);
    rules::LegalMoves(match, Seat::Opponent, legal);
    EXPECT_EQ(legal.count, 0);
    EXPECT_FALSE(rules::DealNextRound(match, events));
    EXPECT_EQ(match.roundsPlayed, 1);
}

// Plays random legal moves (a declaration whenever one is offered, mostly the highest free
// card as the discard) and
// checks the game at every step from outside: the cards are always the 52, the seat on turn is
// the only one with moves, every offered move applies, and each game ends.
TEST(MatchTest, ThousandsOfRandomLegalGamesKeepTheDeckWholeAndEnd) {
    // A fixed seed makes a failure repeatable. The standard does not fix how
    // uniform_int_distribution maps its numbers, so another standard library may play different
    // games.
    std::mt19937 random(2024);
    int declared = 0;
    for (int32_t seed = 0; seed < 3000; ++seed) {
        // The multiplier spreads the seeds; the largest, 2999 * 7919 = 23749081, fits an int32_t.
        // Even seeds let the human start, odd ones the opponent.
        Match match = Start(seed * 7919, seed % 2 == 0);
        MatchEvents events;
        int moves = 0;
        while (match.phase != GamePhase::GameEnded) {
            // Turns a game that would never end into a failure instead of a hanging test.
            ASSERT_LT(++moves, 5000) << "seed " << seed;
            MoveList legal;
            rules::LegalMoves(match, rules::OtherSeat(match.turn), legal);
            ASSERT_EQ(legal.count, 0);
            rules::LegalMoves(match, match.turn, legal);
            ASSERT_GT(legal.count, 0) << "seed " << seed << " phase " << ToString(match.phase);
            // Both ends of the distribution are included, hence the minus one. The check above
            // must come first, because an empty list would give the invalid range 0 to -1.
            Move chosen = legal.moves[std::uniform_int_distribution<int>(0, legal.count - 1)(random)];
            // Mostly the highest free card, so that hands come to a declaration.
            if (match.phase == GamePhase::Discard && random() % 5 != 0) {
                const rules::EndOffer offer = rules::OfferOf(match, match.turn);
                const auto& hand = match.hands[static_cast<size_t>(match.turn)];
                // The offer's discard is an index into the hand. It can be negative when there is
                // no card to name, so it is raised to 0 before use.
                const Move highest{match.turn, MoveKind::Discard,
                                   hand.cards[static_cast<size_t>(std::max(offer.discard, 0))]};
                // The highest free card may be the one just taken from the pile, which cannot go
                // back this turn. The random choice then stands.
                if (rules::IsLegal(match, highest)) chosen = highest;
            }
            // Relies on MoveKind listing the declarations from Knock onwards. A kind added after
            // them would be taken for a declaration and chosen every time it is offered.
            for (const Move& move : legal.Moves())
                if (move.kind >= MoveKind::Knock) chosen = move;
            const Match before = match;
            ASSERT_TRUE(rules::Apply(match, chosen, events)) << KindsOf(events);
            ASSERT_GT(events.count, 0);
            ASSERT_EQ(CardsInPlay(match), 52);
            ASSERT_EQ(CardsInPlay(before), 52);  // the copy is a game of its own
            if (match.phase == GamePhase::Discard) {
                ASSERT_EQ(match.hands[static_cast<size_t>(match.turn)].size(), 11u);
            }
        }
        ++declared;
        const rules::RoundOutcome& outcome = match.roundEnd.outcome;
        // These games have a single round, so the winner's total is that round's points and bonus
        // with nothing carried over.
        EXPECT_EQ(outcome.scores[static_cast<size_t>(outcome.winner)],
                  outcome.points + outcome.bonus);
        EXPECT_GT(outcome.points, 0);
    }
    // A failed ASSERT leaves the test at once, so this number is reached only if every game came
    // to its end.
    EXPECT_EQ(declared, 3000);
}

}  // namespace
