// The hard bot on the real table: its pile choice from both tops and the human's hand, the
// upcard it takes only to block the human, the waste cards it keeps back from the human, its
// ending rule played through a real round, and the seating by stake.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Transform.h"
#include "match/Deck.h"
#include "match/DiscardPile.h"
#include "match/GameData.h"
#include "match/MoveRecord.h"
#include "players/BotHard.h"
#include "players/BotMedium.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

constexpr int kDraws = 200;

std::string Code(const Card* card) {
    return card != nullptr ? CardCode::Format(*card) : "none";
}

// Every code `draw` returns over kDraws calls.
std::set<std::string> CodesDrawn(const std::function<Card*()>& draw) {
    std::set<std::string> codes;
    for (int i = 0; i < kDraws; ++i) codes.insert(Code(draw()));
    return codes;
}

std::set<std::string> CodeSet(const std::string& codes) {
    std::istringstream in(codes);
    std::set<std::string> out;
    for (std::string code; in >> code;) out.insert(code);
    return out;
}

// A hard bot seated at the table's bot hand (no game running), facing the human hand of each case.
class BotHardSeatTest : public ::testing::Test {
protected:
    TableHarness table;
    BotHard bot{table.table.deck};

    void SetUp() override { bot.SitAt(table.table.opponentHand); }

    void Deal(const std::string& botCards, const std::string& humanCards) {
        table.Give(*table.table.opponentHand, botCards);
        table.Give(*table.table.playerHand, humanCards);
    }
    void TookFromDiscardPile(const std::string& code) {
        bot.SetCardOnAction(table.CardOf(code));
        bot.lastCardIsTakenFromDeck = false;
    }
    std::string Pile(ITakeCard* pile) const {
        if (pile == table.table.deck) return "stock";
        if (pile == table.table.discardPile) return "discard";
        return "none";
    }
};

// --- Choosing the pile --------------------------------------------------------------------

// The bot's free pair 5H 6H is its only prospect; the human holds the run TD JD QD and the
// set 4H 4C 4D.
constexpr const char* kPileBot = "5H 6H 2C 9D KS 4S JC 3D 8C QH";
constexpr const char* kPileHuman = "TD JD QD 4H 4C 4D AS 6C 7S KH";

TEST_F(BotHardSeatTest, ChoosesThePileByMeldedPointsThenByTheTieBreaks) {
    struct Case {
        const char* why;
        const char* discardTop;
        const char* stockTop;
        const char* pile;
    };
    const Case cases[] = {
        {"discard top completes a run, stock top only pairs", "7H", "2S", "discard"},
        {"stock top completes a run, discard top only pairs", "2S", "7H", "stock"},
        // Both only pair with the bot's cards; the stock's KD would extend TD JD QD.
        {"tie: stock top would help the human", "9S", "KD", "stock"},
        {"tie: only the discard top pairs", "9S", "TH", "discard"},
        {"tie: only the stock top pairs", "TH", "9S", "stock"},
        {"nothing anywhere: the lower discard top", "7D", "TS", "discard"},
        {"nothing anywhere: the lower stock top", "TS", "7D", "stock"},
        {"nothing anywhere, equal points: the stock", "TS", "TH", "stock"},
    };
    Deal(kPileBot, kPileHuman);
    const int32_t humanMelded = table.table.playerHand->GetSequencesScore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        table.PutOnPile(c.discardTop);
        table.PutOnStock(c.stockTop);
        EXPECT_EQ(Pile(bot.GetPile()), c.pile);
        // Judging left no trace: both tops are out of every meld, both hands as they were.
        EXPECT_EQ(table.CardOf(c.discardTop)->inSequence(), nullptr);
        EXPECT_EQ(table.CardOf(c.stockTop)->inSequence(), nullptr);
        EXPECT_EQ(table.table.opponentHand->GetSequencesScore(), 0);
        EXPECT_EQ(table.table.playerHand->GetSequencesScore(), humanMelded);
    }
}

TEST_F(BotHardSeatTest, AnEmptyPileSendsTheBotToTheOtherOne) {
    Deal(kPileBot, kPileHuman);
    engine::LogCapture log;
    EXPECT_EQ(Pile(bot.GetPile()), "stock");
    EXPECT_EQ(log.Count("Discard is empty!"), 1);

    // Every stock card onto the discard pile.
    for (Card* card : table.table.deck->GetCardsFromDeck())
        table.PutOnPile(CardCode::Format(*card));
    ASSERT_EQ(table.table.deck->GetCardsFromDeck().size(), 0u);
    EXPECT_EQ(Pile(bot.GetPile()), "discard");
    EXPECT_EQ(log.Count("Deck is empty!"), 1);
}

TEST_F(BotHardSeatTest, JudgingForAHumanHandOutOfPlayLeavesTheCardOutOfItsMelds) {
    Deal(kPileBot, kPileHuman);
    // A hand out of play ignores its own re-find; the judged card must not stay in its run.
    table.table.playerHand->gameIsStarted = false;
    const int32_t humanMelded = table.table.playerHand->GetSequencesScore();
    Card* kingOfDiamonds = table.CardOf("KD");
    EXPECT_TRUE(bot.IsItWorthCardForOpponent(kingOfDiamonds));
    EXPECT_EQ(kingOfDiamonds->inSequence(), nullptr);
    EXPECT_EQ(table.table.playerHand->GetSequencesScore(), humanMelded);
}

// --- The upcard -------------------------------------------------------------------------------

TEST_F(BotHardSeatTest, TakesAnUpcardUselessToItselfThatWouldCompleteTheHumansRun) {
    struct Case {
        const char* upcard;
        bool takes;
    };
    // 8D pairs with none of the bot's free cards but completes the human's 6D 7D; 6C helps
    // nobody.
    for (const Case c : {Case{"8D", true}, Case{"6C", false}}) {
        SCOPED_TRACE(c.upcard);
        TableHarness t;
        BotHard hard(t.table.deck);
        hard.SitAt(t.table.opponentHand);
        t.Give(*t.table.opponentHand, "2C 3C 4C 9H 9S 9D JH QD KC AS");
        t.Give(*t.table.playerHand, "6D 7D TS TH TC 2H 3H 4H 5S KH");
        t.PutOnPile(c.upcard);
        t.SetPhase(GamePhase::PassTakeDiscard);

        // The medium measure alone would pass it.
        int32_t score = 0;
        EXPECT_FALSE(hard.BotMedium::IsItWorthCardForMe(t.CardOf(c.upcard), score));

        hard.PassOrTake();
        t.StepFor(0.5);
        EXPECT_EQ(TableHarness::Holds(*t.table.opponentHand, t.CardOf(c.upcard)), c.takes);
    }
}

// --- Waste cards ------------------------------------------------------------------------------

TEST_F(BotHardSeatTest, KeepsBackCardsThatWouldHelpTheHuman) {
    // Against the human's run TD JD QD and set 4H 4C 4D, the bot's free KD and 4S would each
    // extend a meld.
    struct Case {
        const char* why;
        const char* bot;
        const char* taken;  // just taken from the discard pile, or none
        const char* allowed;
    };
    const Case cases[] = {
        {"free cards that help nobody go first", "7H 8H 9H 5C 5D 5S KD 4S 8C JS", nullptr, "8C JS"},
        {"every free card pairs or helps: the pairs go before a helper",
         "7H 8H 9H 5C 5D 5S KD 8C 8S", nullptr, "8C 8S"},
        {"every free card helps: any of them", "7H 8H 9H 5C 5D 5S KD 4S", nullptr, "KD 4S"},
        {"never the card just taken", "7H 8H 9H 5C 5D 5S KD 4S 8C JS", "JS", "8C"},
        {"the only harmless card was just taken: a helper goes", "7H 8H 9H 5C 5D 5S KD 8C", "8C",
         "KD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        TableHarness t;
        BotHard hard(t.table.deck);
        hard.SitAt(t.table.opponentHand);
        t.Give(*t.table.opponentHand, c.bot);
        t.Give(*t.table.playerHand, kPileHuman);
        if (c.taken != nullptr) {
            hard.SetCardOnAction(t.CardOf(c.taken));
            hard.lastCardIsTakenFromDeck = false;
        }
        const int32_t humanMelded = t.table.playerHand->GetSequencesScore();
        const std::string botFree = CardCode::Format(t.table.opponentHand->GetNotSequencedCards());

        EXPECT_EQ(CodesDrawn([&] { return hard.GetWasteCardToDiscard(); }), CodeSet(c.allowed));
        EXPECT_EQ(t.table.playerHand->GetSequencesScore(), humanMelded);
        EXPECT_EQ(CardCode::Format(t.table.opponentHand->GetNotSequencedCards()), botFree);
    }
}

TEST_F(BotHardSeatTest, DiscardNeverSendsTheCardJustTakenFromTheDiscardPile) {
    Deal("7H 8H 9H 5C 5D 5S KD 4S 8C JS 2H", kPileHuman);
    table.SetPhase(GamePhase::Discard);
    TookFromDiscardPile("JS");
    std::set<std::string> sent;
    for (int trial = 0; trial < 12; ++trial) {
        // Back to 11 cards with JS as the card just taken.
        if (Card* top = table.TopOfDiscard()) {
            top->transform().SetParent(&table.table.opponentHand->transform(), false);
            table.table.opponentHand->AutomaticFindSequences();
        }
        TookFromDiscardPile("JS");
        bot.Discard();
        // At once, or after 0.45 s lifted; the flight takes 0.33 s.
        table.StepFor(1.0);
        ASSERT_FALSE(bot.inAction);
        sent.insert(Code(table.TopOfDiscard()));
    }
    // JS was just taken; KD and 4S would help the human.
    for (const std::string& code : sent) EXPECT_EQ(CodeSet("8C 2H").count(code), 1u) << code;
}

// --- Seating ----------------------------------------------------------------------------------

TEST(BotHardSeatingTest, StakesAboveThreeSeatTheHardBot) {
    for (const int32_t id : {0, 3, 4, 7}) {
        SCOPED_TRACE(id);
        TableHarness table;
        engine::LogCapture log;
        table.StartGame(5, true, Bid(id, GameType::Quick, CurrencyType::Chips, 100, 200, 0, 0));
        const bool hard = id > 3;
        EXPECT_EQ(dynamic_cast<BotHard*>(table.bot()) != nullptr, hard);
        EXPECT_NE(dynamic_cast<BotMedium*>(table.bot()), nullptr);
        EXPECT_EQ(log.Count("Play with Bot - Medium"), 1);
        EXPECT_EQ(log.Count("Play with Bot - Hard"), hard ? 1 : 0);
        EXPECT_EQ(table.bot()->name(), "Robo");
    }
}

// --- Ending the round, in a real round ----------------------------------------------------

// A hard-stake game on the table as the app builds it, with the bot first to the upcard. Once
// the deal has ended, the hands and the upcard are set to a case by exchanging cards with the
// rest of the table, before the bot's first pause runs out.
class BotHardRoundTest : public ::testing::Test {
protected:
    TableHarness h;
    std::vector<TableHarness::TimedMove>& moves = h.moves;

    void StartWith(const std::string& botCards, const std::string& upcard,
                   const std::string& humanCards) {
        h.StartGame(99, /*playerStarts=*/false,
                    Bid(4, GameType::Quick, CurrencyType::Chips, 100, 200, 0, 0));
        ASSERT_TRUE(h.StepUntil([this] { return h.phase() == GamePhase::PassTakeDiscard; }, 5));
        ASSERT_NE(dynamic_cast<BotHard*>(h.bot()), nullptr);
        ASSERT_EQ(h.current(), h.bot());
        moves.clear();

        h.SwapInto(*h.table.opponentHand, botCards);
        h.SwapInto(*h.table.playerHand, humanCards);
        Card* up = h.CardOf(upcard);
        if (h.TopOfDiscard() != up) TableHarness::Exchange(*h.TopOfDiscard(), *up);
        h.LayTheMatchAsTheTable();
        ASSERT_EQ(h.TopOfDiscard(), up);
        ASSERT_EQ(h.phase(), GamePhase::PassTakeDiscard);
    }
    // Steps until the bot has taken the upcard and then either ended the round or discarded.
    void PlayBotTurn() {
        ASSERT_TRUE(h.StepUntil(
            [this] {
                for (const MoveRecord& move : moves)
                    if (move.seat == h.bot() && move.action != MoveRecord::Action::TakeDiscard)
                        return true;
                return false;
            },
            15));
        ASSERT_TRUE(h.Settle());
        ASSERT_FALSE(moves.empty());
        ASSERT_EQ(moves.front().action, MoveRecord::Action::TakeDiscard);
    }
    MoveRecord::Action LastBotAction() const { return moves.back().action; }
};

// Taking the upcard 6S completes 4S 5S 6S: 11 cards, deadwood 12 (9C 3D), 3 after the knock's
// discard of 9C.
constexpr const char* kKnockableBot = "7H 8H 9H 2C 2D 2S 4S 5S 9C 3D";

struct RoundCase {
    const char* name;
    const char* bot;
    const char* upcard;
    const char* human;
    MoveRecord::Action ending;  // what the bot's discard step ends with
};

// Names the case in failure messages instead of its bytes.
void PrintTo(const RoundCase& c, std::ostream* os) {
    *os << c.name;
}

class BotHardEndingTest : public BotHardRoundTest,
                          public ::testing::WithParamInterface<RoundCase> {};

TEST_P(BotHardEndingTest, EndsTheRoundOnlyWithLessDeadwoodThanTheHumanOrNone) {
    const RoundCase& c = GetParam();
    StartWith(c.bot, c.upcard, c.human);
    ASSERT_FALSE(HasFatalFailure());
    PlayBotTurn();
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_EQ(LastBotAction(), c.ending);
    switch (c.ending) {
        case MoveRecord::Action::Knock:
            EXPECT_EQ(h.table.gameManager->roundWinner, h.bot());
            EXPECT_EQ(Code(h.TopOfDiscard()), "9C");
            EXPECT_EQ(h.BotCards().size(), 10u);
            break;
        case MoveRecord::Action::BigGin:
            EXPECT_EQ(h.table.gameManager->winType(), WinType::BigGin);
            EXPECT_EQ(h.table.gameManager->roundWinner, h.bot());
            EXPECT_EQ(h.BotCards().size(), 11u);
            break;
        default:
            // Its own discard of a free card, then the human's turn.
            EXPECT_EQ(CodeSet("9C 3D").count(Code(h.TopOfDiscard())), 1u);
            EXPECT_EQ(h.BotCards().size(), 10u);
            EXPECT_EQ(h.current(), h.human());
            EXPECT_EQ(h.phase(), GamePhase::TakeCard);
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BotHardEndingTest,
    ::testing::Values(RoundCase{"KnocksAgainstDeadwood29", kKnockableBot, "6S",
                                "JC QC KC 5C 5D 5H 8D KD QH AH", MoveRecord::Action::Knock},
                      RoundCase{"PlaysOnAgainstEqualDeadwood12", kKnockableBot, "6S",
                                "JC QC KC TD TH TS AH 3H 4D 4C", MoveRecord::Action::Discard},
                      RoundCase{"PlaysOnAgainstDeadwood9", kKnockableBot, "6S",
                                "JC QC KC 5C 5D 5H TD TH TS 9D", MoveRecord::Action::Discard},
                      // Every card of both hands melded: 0 against 0.
                      RoundCase{"BigGinAgainstDeadwood0", "7H 8H 9H 2C 2D 2S 4S 5S 6S 7S", "8S",
                                "TC JC QC KC 5C 5D 5H TD TH TS", MoveRecord::Action::BigGin}),
    [](const ::testing::TestParamInfo<RoundCase>& info) { return info.param.name; });

}  // namespace
