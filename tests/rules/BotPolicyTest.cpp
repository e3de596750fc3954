// The bots as policies over a seat's view: every answer legal in thousands of games between
// them, and the judgements of each strength on hands that show them.

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "rules/BotPolicy.h"
#include "rules/Match.h"
#include "tests/rules/FaceList.h"

namespace {

using rules::BotLevel;
using rules::Match;
using rules::MatchEvents;
using rules::Move;
using rules::MoveKind;
using rules::Seat;

enum class Player { Easy, Medium, Hard, TimedOut };

Move ChooseFor(Player player, const Match& match, rules::Rng& rng) {
    switch (player) {
        case Player::Easy:
            return rules::ChooseEasy(rules::ViewOf(match, match.turn, false), rng);
        case Player::Medium:
            return rules::ChooseMedium(rules::ViewOf(match, match.turn, false), rng);
        case Player::Hard:
            return rules::ChooseHard(rules::ViewOf(match, match.turn, true), rng);
        case Player::TimedOut:
            break;
    }
    return rules::ChooseForTimedOutSeat(rules::ViewOf(match, match.turn, false), rng);
}

// A view of `hand` in `phase` with `top` on the discard pile; the other hand shown when given.
struct Table {
    std::vector<CardFace> hand;
    std::vector<CardFace> other;
    rules::SeatView view;

    Table(GamePhase phase, const std::string& own, const std::string& top,
          const std::string& opponent = "", const std::string& stockTop = "") {
        hand = Faces(own);
        other = Faces(opponent);
        view.phase = phase;
        view.hand = hand;
        if (!top.empty()) view.discardTop = Faces(top).front();
        if (!opponent.empty()) view.opponentHand = std::span<const CardFace>(other);
        if (!stockTop.empty()) view.stockTop = Faces(stockTop).front();
        view.stockCount = 20;
    }
};

// Every card `choose` discards over many draws.
std::set<std::string> DiscardsDrawn(const std::function<Move(rules::Rng&)>& choose) {
    std::set<std::string> codes;
    for (uint64_t seed = 0; seed < 300; ++seed) {
        rules::Rng rng(seed);
        const Move move = choose(rng);
        codes.insert(move.kind == MoveKind::Discard ? rules::FaceCode(move.card) : "none");
    }
    return codes;
}

std::set<std::string> CodeSet(const std::string& codes) {
    std::set<std::string> out;
    for (const CardFace& face : Faces(codes)) out.insert(rules::FaceCode(face));
    return out;
}

TEST(BotPolicyTest, TheMediumBotJudgesAPileCardByMeldsAndFreePairs) {
    struct Case {
        const char* hand;
        const char* top;
        bool takes;
    };
    const Case cases[] = {
        {"5H 6H 2C 9D KS 4S JC 3D 8C QH", "7H", true},   // completes a run
        {"9C 2D 5H JS KD 4C 7S QH 3S 8D", "9S", true},   // pairs for a set
        {"5S 2D 9C JH KD 4C 7H QH 3H TD", "6S", true},   // next in suit
        {"5H 2D 9C JS KD 4C 2S QH 3S TD", "7H", false},  // a gap of two is no pair
        {"4C 5C 6C 9D KS 2H JD 8S QH TS", "4D", false},  // pairs only with a melded card
    };
    rules::Rng rng(11);
    for (const Case& c : cases) {
        const Table table(GamePhase::PassTakeDiscard, c.hand, c.top);
        EXPECT_EQ(rules::ChooseMedium(table.view, rng).kind,
                  c.takes ? MoveKind::TakeDiscard : MoveKind::Pass)
            << c.hand << " + " << c.top;
    }
}

TEST(BotPolicyTest, TheMediumBotsWasteCardsPairWithNothingAndNeverIncludeTheCardJustTaken) {
    struct Case {
        const char* hand;
        const char* taken;
        const char* allowed;
    };
    const Case cases[] = {
        {"7H 8H 9H 2C 2D 2S KS QS 4C 8D JH", "", "4C 8D JH"},
        // Every free card pairs: any of them.
        {"7H 8H 9H 2C 2D 2S KS QS 4C 4D 5D", "", "KS QS 4C 4D 5D"},
        {"7H 8H 9H 2C 2D 2S KS QS 4C 8D JH", "8D", "4C JH"},
        // The taken card is the only unpaired one: any other free card.
        {"7H 8H 9H 2C 2D 2S KS QS 4C 4D JC", "JC", "KS QS 4C 4D"},
    };
    for (const Case& c : cases) {
        Table table(GamePhase::Discard, c.hand, "");
        if (*c.taken != 0) table.view.justTaken = Faces(c.taken).front();
        EXPECT_EQ(DiscardsDrawn([&](rules::Rng& rng) { return rules::ChooseMedium(table.view, rng); }),
                  CodeSet(c.allowed))
            << c.hand;
    }
}

TEST(BotPolicyTest, TheHardBotsWasteCardsKeepBackWhatTheOtherHandWants) {
    // The other hand holds the run TD JD QD and the set 4H 4C 4D: KD and 4S would extend them.
    const std::string human = "TD JD QD 4H 4C 4D AS 6C 7S KH";
    struct Case {
        const char* why;
        const char* hand;
        const char* taken;
        const char* allowed;
    };
    const Case cases[] = {
        {"free cards that help nobody go first", "7H 8H 9H 5C 5D 5S KD 4S 8C JS 2H", "",
         "8C JS 2H"},
        {"every free card pairs or helps: the pairs go before a helper",
         "7H 8H 9H 5C 5D 5S KD 8C 8S 2H 3H", "", "8C 8S 2H 3H"},
        {"every free card helps: any of them", "6H 7H 8H 9H TH 5C 5D 5S KD 4S 9D", "",
         "KD 4S 9D"},
        {"never the card just taken", "7H 8H 9H 5C 5D 5S KD 4S 8C JS 2H", "JS", "8C 2H"},
        {"the only harmless card was just taken: a helper goes",
         "6H 7H 8H 9H TH 5C 5D 5S KD 9D 8C", "8C", "KD 9D"},
    };
    for (const Case& c : cases) {
        Table table(GamePhase::Discard, c.hand, "", human);
        if (*c.taken != 0) table.view.justTaken = Faces(c.taken).front();
        EXPECT_EQ(DiscardsDrawn([&](rules::Rng& rng) { return rules::ChooseHard(table.view, rng); }),
                  CodeSet(c.allowed))
            << c.why;
    }
}

TEST(BotPolicyTest, TheHardBotsPileChoiceWeighsBothTopsThenItsTieBreaks) {
    // The bot's free pair 5H 6H is its only prospect; the human holds TD JD QD and 4H 4C 4D.
    const std::string bot = "5H 6H 2C 9D KS 4S JC 3D 8C QH";
    const std::string human = "TD JD QD 4H 4C 4D AS 6C 7S KH";
    struct Case {
        const char* why;
        const char* discardTop;
        const char* stockTop;
        MoveKind takes;
    };
    const Case cases[] = {
        {"the discard top melds, the stock's does not", "7H", "2S", MoveKind::TakeDiscard},
        {"the stock top melds, the discard's does not", "2S", "7H", MoveKind::TakeStock},
        {"equal: the stock top would help the human", "9H", "KD", MoveKind::TakeStock},
        {"equal, both pair, the stock's helps nobody: the pile", "4H", "KC",
         MoveKind::TakeDiscard},
        {"equal, nothing pairs: the lower card", "AH", "TH", MoveKind::TakeDiscard},
        {"equal, nothing pairs: the lower card", "TH", "AD", MoveKind::TakeStock},
    };
    rules::Rng rng(13);
    for (const Case& c : cases) {
        const Table table(GamePhase::TakeCard, bot, c.discardTop, human, c.stockTop);
        EXPECT_EQ(rules::ChooseHard(table.view, rng).kind, c.takes) << c.why;
    }
}

TEST(BotPolicyTest, EveryAnswerIsLegalAndGamesBetweenThePoliciesEnd) {
    const Player players[] = {Player::Easy, Player::Medium, Player::Hard, Player::TimedOut};
    for (const Player human : players) {
        for (const Player opponent : {Player::Easy, Player::Medium, Player::Hard}) {
            int ended = 0;
            for (int32_t seed = 0; seed < 300; ++seed) {
                MatchEvents events;
                rules::MatchSetup setup;
                setup.seed = seed * 104729;
                setup.humanStarts = seed % 2 == 0;
                Match match = rules::StartMatch(setup, events);
                rules::Rng rng = rules::Rng::ForGame(setup.seed);
                for (int moves = 0; match.phase != GamePhase::GameEnded && moves < 3000; ++moves) {
                    const Move move = ChooseFor(match.turn == Seat::Human ? human : opponent,
                                                match, rng);
                    ASSERT_EQ(move.seat, match.turn);
                    ASSERT_TRUE(rules::Apply(match, move, events))
                        << "seed " << seed << " phase " << ToString(match.phase) << " move "
                        << rules::MoveName(move.kind) << " " << rules::FaceCode(move.card);
                }
                if (match.phase == GamePhase::GameEnded) ++ended;
            }
            // Some games go on for good: the hard bot ends only with less deadwood than the other
            // hand, and two of them block each other's cards. The others end nearly always.
            if (human != Player::Hard) {
                EXPECT_GE(ended, 290) << static_cast<int>(human) << " v "
                                      << static_cast<int>(opponent);
            }
        }
    }
}

TEST(BotPolicyTest, TheMediumBotTakesOnlyACardThatMeldsOrPairsAndDiscardsOneThatPairsWithNothing) {
    rules::Rng rng(1);
    const std::string hand = "5H 6H 9C 9D KS 2C 4D JS QD AS";
    // 7H makes a run, 9S a set, 3D pairs with 4D; the 8S does nothing for the hand.
    for (const char* top : {"7H", "9S", "3D"}) {
        const Table table(GamePhase::PassTakeDiscard, hand, top);
        EXPECT_EQ(rules::ChooseMedium(table.view, rng).kind, MoveKind::TakeDiscard) << top;
    }
    const Table lone(GamePhase::PassTakeDiscard, hand, "8S");
    EXPECT_EQ(rules::ChooseMedium(lone.view, rng).kind, MoveKind::Pass);
    const Table draw(GamePhase::TakeCard, hand, "8S");
    EXPECT_EQ(rules::ChooseMedium(draw.view, rng).kind, MoveKind::TakeStock);

    // No melds; every free card pairs with another except 2C, JH and 8S.
    Table discard(GamePhase::Discard, "5H 6H 9C 9D KS QS 2C 4D 3D JH 8S", "");
    for (int i = 0; i < 50; ++i) {
        const Move move = rules::ChooseMedium(discard.view, rng);
        ASSERT_EQ(move.kind, MoveKind::Discard);
        const std::string code = rules::FaceCode(move.card);
        EXPECT_TRUE(code == "2C" || code == "8S" || code == "JH") << code;
    }
}

TEST(BotPolicyTest, EveryBotButTheTimedOutSeatDeclaresWhatTheHandOffers) {
    rules::Rng rng(3);
    // Gin: one free card.
    const Table gin(GamePhase::Discard, "AC 2C 3C 5D 6D 7D 9H 9S 9D 9C KH", "", "TS JS QS KD",
                    "");
    EXPECT_EQ(rules::ChooseEasy(gin.view, rng).kind, MoveKind::Gin);
    EXPECT_EQ(rules::ChooseMedium(gin.view, rng).kind, MoveKind::Gin);
    EXPECT_EQ(rules::ChooseForTimedOutSeat(gin.view, rng).kind, MoveKind::Discard);
}

TEST(BotPolicyTest, TheHardBotKnocksOnlyWithLessDeadwoodThanTheOtherHand) {
    rules::Rng rng(5);
    // Its own deadwood over the eleven cards: 4H KS = 14.
    const std::string own = "AC 2C 3C 5D 6D 7D 9H 9S 9D 4H KS";
    const Table ahead(GamePhase::Discard, own, "", "2S 3S 4S 8C 8D 8H TC JD QH KC");  // 40
    EXPECT_EQ(rules::ChooseHard(ahead.view, rng).kind, MoveKind::Knock);
    const Table behind(GamePhase::Discard, own, "", "2S 3S 4S 8C 8D 8H TC 2D AH AD");  // 14: a tie
    EXPECT_EQ(rules::ChooseHard(behind.view, rng).kind, MoveKind::Discard);
    // Without the other hand there is nothing to compare with.
    const Table blind(GamePhase::Discard, own, "");
    EXPECT_EQ(rules::ChooseHard(blind.view, rng).kind, MoveKind::Discard);
}

TEST(BotPolicyTest, TheHardBotBlocksACardTheOtherHandWantsAndKeepsItOutOfItsDiscards) {
    rules::Rng rng(7);
    const std::string hand = "5H 6H 9C 9D KS 2C 4D JS QD AS";
    // No melds; a seven, the QH, the 8C or a spade next to 3S 4S would give it one.
    const std::string opponent = "7C 7D TH JH 3S 4S 8H 2D 6C KC";
    const Table offer(GamePhase::PassTakeDiscard, hand, "7S", opponent);
    EXPECT_EQ(rules::ChooseHard(offer.view, rng).kind, MoveKind::TakeDiscard);
    const Table medium(GamePhase::PassTakeDiscard, hand, "7S");
    EXPECT_EQ(rules::ChooseMedium(medium.view, rng).kind, MoveKind::Pass);

    // Free KS QH 2C AH 3H pair with nothing of its own; only the QH helps the other hand.
    Table discard(GamePhase::Discard, "4D 5D 6D 9C 9D 9S KS QH 2C AH 3H", "", opponent);
    for (int i = 0; i < 40; ++i) {
        const Move move = rules::ChooseHard(discard.view, rng);
        ASSERT_EQ(move.kind, MoveKind::Discard);
        EXPECT_NE(rules::FaceCode(move.card), "QH");
    }

    // The draw: equal melded points go to the stock when its top helps the other hand.
    const Table draw(GamePhase::TakeCard, hand, "8C", opponent, "7S");
    EXPECT_EQ(rules::ChooseHard(draw.view, rng).kind, MoveKind::TakeStock);
    // Otherwise the lower card of two that do nothing.
    const Table low(GamePhase::TakeCard, hand, "3S", "", "8H");
    EXPECT_EQ(rules::ChooseHard(low.view, rng).kind, MoveKind::TakeDiscard);
}

TEST(BotPolicyTest, TheEasyBotAndTheTimedOutSeatDiscardAFreeCardButNeverTheOneJustTaken) {
    struct Case {
        const char* hand;
        const char* taken;
        const char* allowed;
        // A hand that may end the round has the easy bot declare instead.
        bool easyDiscards;
    };
    const Case cases[] = {
        {"7H 8H 9H 2C 5D 4S JD 3C KH QS TC", "JD", "2C 5D 4S 3C KH QS TC", true},
        {"7H 8H 9H 2C 5D 4S JD 3C KH QS TC", "", "2C 5D 4S JD 3C KH QS TC", true},
        // The only free card was just taken: any other card of the hand.
        {"7H 8H 9H 2C 2D 2S 4S 5S 6S 7S JD", "JD", "7H 8H 9H 2C 2D 2S 4S 5S 6S 7S", false},
    };
    for (const Case& c : cases) {
        Table table(GamePhase::Discard, c.hand, "");
        if (*c.taken != 0) table.view.justTaken = Faces(c.taken).front();
        if (c.easyDiscards) {
            EXPECT_EQ(
                DiscardsDrawn([&](rules::Rng& rng) { return rules::ChooseEasy(table.view, rng); }),
                CodeSet(c.allowed))
                << c.hand;
        }
        EXPECT_EQ(DiscardsDrawn([&](rules::Rng& rng) {
                      return rules::ChooseForTimedOutSeat(table.view, rng);
                  }),
                  CodeSet(c.allowed))
            << c.hand;
    }
}

TEST(BotPolicyTest, ACoinDecidesTheEasyBotsAndTheTimedOutSeatsUpcardAndPile) {
    const std::string hand = "5H 6H 2C 9D KS 4S JC 3D 8S QH";
    const Table offer(GamePhase::PassTakeDiscard, hand, "7H");
    const Table draw(GamePhase::TakeCard, hand, "7H");
    std::set<int> easyOffer, timedOutOffer, easyDraw, timedOutDraw;
    for (uint64_t seed = 0; seed < 64; ++seed) {
        rules::Rng a(seed), b(seed), c(seed), d(seed);
        easyOffer.insert(static_cast<int>(rules::ChooseEasy(offer.view, a).kind));
        timedOutOffer.insert(static_cast<int>(rules::ChooseForTimedOutSeat(offer.view, b).kind));
        easyDraw.insert(static_cast<int>(rules::ChooseEasy(draw.view, c).kind));
        timedOutDraw.insert(static_cast<int>(rules::ChooseForTimedOutSeat(draw.view, d).kind));
    }
    const std::set<int> passOrTake{static_cast<int>(MoveKind::Pass),
                                   static_cast<int>(MoveKind::TakeDiscard)};
    const std::set<int> eitherPile{static_cast<int>(MoveKind::TakeDiscard),
                                   static_cast<int>(MoveKind::TakeStock)};
    EXPECT_EQ(easyOffer, passOrTake);
    EXPECT_EQ(timedOutOffer, passOrTake);
    EXPECT_EQ(easyDraw, eitherPile);
    EXPECT_EQ(timedOutDraw, eitherPile);
}

TEST(BotPolicyTest, AnEmptyPileSendsTheBotsToTheOtherOne) {
    rules::Rng rng(17);
    const std::string bot = "5H 6H 2C 9D KS 4S JC 3D 8C QH";
    const std::string human = "TD JD QD 4H 4C 4D AS 6C 7S KH";
    const Table noDiscard(GamePhase::TakeCard, bot, "", human, "7H");
    EXPECT_EQ(rules::ChooseHard(noDiscard.view, rng).kind, MoveKind::TakeStock);
    EXPECT_EQ(rules::ChooseMedium(noDiscard.view, rng).kind, MoveKind::TakeStock);
    const Table noStock(GamePhase::TakeCard, bot, "2S", human, "");
    EXPECT_EQ(rules::ChooseHard(noStock.view, rng).kind, MoveKind::TakeDiscard);
    // No upcard to judge: the medium bot passes.
    const Table noUpcard(GamePhase::PassTakeDiscard, bot, "");
    EXPECT_EQ(rules::ChooseMedium(noUpcard.view, rng).kind, MoveKind::Pass);
}

}  // namespace
