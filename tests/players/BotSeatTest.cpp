// The bot's seat on the real table: the strength seated by stake, and the policy's answer
// played through a real round on a table whose hands were set by hand (the seat is then shown
// the table's cards): the hard bot's ending rule ends the round with a knock or a big gin, or
// it plays on with a discard. What each strength chooses is tested on its policy
// (tests/rules/BotPolicyTest).

#include <gtest/gtest.h>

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
#include "players/BotSeat.h"
#include "players/Player.h"
#include "rules/Bid.h"
#include "table/Card.h"
#include "table/CardCode.h"
#include "table/Hand.h"
#include "tests/support/TableHarness.h"

namespace {

std::string Code(const Card* card) {
    return card != nullptr ? CardCode::Format(*card) : "none";
}

std::set<std::string> CodeSet(const std::string& codes) {
    std::istringstream in(codes);
    std::set<std::string> out;
    for (std::string code; in >> code;) out.insert(code);
    return out;
}

// --- Seating ----------------------------------------------------------------------------------

TEST(BotHardSeatingTest, StakesAboveThreeSeatTheHardBot) {
    for (const int32_t id : {0, 3, 4, 7}) {
        SCOPED_TRACE(id);
        TableHarness table;
        engine::LogCapture log;
        table.StartGame(5, true, Bid(id, GameType::Quick, CurrencyType::Chips, 100, 200, 0, 0));
        const bool hard = id > 3;
        const auto* bot = dynamic_cast<BotSeat*>(table.bot());
        ASSERT_NE(bot, nullptr);
        EXPECT_EQ(bot->level(), hard ? rules::BotLevel::Hard : rules::BotLevel::Medium);
        EXPECT_EQ(log.Count("Play with Bot - Medium"), hard ? 0 : 1);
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
        const auto* bot = dynamic_cast<BotSeat*>(h.bot());
        ASSERT_NE(bot, nullptr);
        ASSERT_EQ(bot->level(), rules::BotLevel::Hard);
        ASSERT_EQ(h.current(), h.bot());
        moves.clear();

        h.SwapInto(*h.table.opponentHand, botCards);
        h.SwapInto(*h.table.playerHand, humanCards);
        Card* up = h.CardOf(upcard);
        if (h.TopOfDiscard() != up) TableHarness::Exchange(*h.TopOfDiscard(), *up);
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
