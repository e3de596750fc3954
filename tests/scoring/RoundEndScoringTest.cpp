// The scoring of a round on the real table: a knock scores the difference of the deadwood, a
// knock that does not beat the defender is an undercut (25 plus the difference, to the
// defender), gin and big gin add 25 and 50, the stake adds its round bonus, and the game's end
// moves the coin balance by the difference of the final scores, saved once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "players/Player.h"
#include "rules/Bid.h"
#include "scoring/RoundResult.h"
#include "table/Card.h"
#include "tests/support/TableHarness.h"

namespace {

using Codes = std::vector<std::string>;

// The human knocks or declares with eleven cards; a knock or gin first discards the highest
// free card (KD in each of these hands).
const Codes kHumanDeadwood8 = {"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "8C", "KD"};
const Codes kHumanDeadwood9 = {"2H", "3H", "4H", "7S", "8S", "9S", "QD", "QC", "QH", "9C", "KD"};
const Codes kHumanGin = {"2H", "3H", "4H", "7S", "8S", "9S", "TS", "QD", "QC", "QH", "KD"};
const Codes kHumanBigGin = {"2H", "3H", "4H", "7S", "8S", "9S", "TS", "JS", "QD", "QC", "QH"};
// Defenders whose free cards fit none of the knocker's melds.
const Codes kBotDeadwood20 = {"4C", "5C", "6C", "7C", "JS", "JH", "JC", "9D", "8H", "3S"};
const Codes kBotDeadwood8 = {"3C", "4C", "5C", "6C", "7C", "JS", "JH", "JC", "5D", "3S"};
const Codes kBotDeadwood4 = {"3C", "4C", "5C", "6C", "7C", "8C", "JS", "JH", "JC", "4D"};
// 5H and JS would fit the gin hand's melds, QS the big gin's set: no layoff after either.
const Codes kBotDeadwood30Gin = {"3C", "4C", "5C", "6C", "7C", "5H", "JS", "9D", "4S", "2D"};
const Codes kBotDeadwood30BigGin = {"3C", "4C", "5C", "6C", "7C", "5H", "QS", "9D", "4S", "2D"};

const Bid kBonusStake(1, GameType::Quick, CurrencyType::Chips, 0, 0, 10, 100);

struct ScoringCase {
    const char* name;
    Declare declare;
    Codes human;
    Codes bot;
    Bid stake;
    bool humanWins;
    bool undercut;
    int winnerDeadwood;
    int loserDeadwood;
    int roundPoints;
    int bonus;
    Codes banners;
};

}  // namespace

TEST(RoundEndScoringTest, ScoresEachWayOfEndingTheRoundAndSettlesTheCoins) {
    // clang-format off
    const ScoringCase cases[] = {
        // name, how, human, bot, stake,
        //   human wins, undercut, winner's and loser's deadwood, points, bonus, banners
        {"knock 8 against 20", Declare::Knock, kHumanDeadwood8, kBotDeadwood20, Bid(),
         true, false, 8, 20, 12, 0, {}},
        {"knock 8 against 8 is an undercut", Declare::Knock, kHumanDeadwood8, kBotDeadwood8, Bid(),
         false, true, 8, 8, 25, 0, {"UNDERCUT +25 score"}},
        {"knock 9 against 4 is an undercut", Declare::Knock, kHumanDeadwood9, kBotDeadwood4, Bid(),
         false, true, 4, 9, 30, 0, {"UNDERCUT +25 score"}},
        {"gin against 30", Declare::Gin, kHumanGin, kBotDeadwood30Gin, Bid(),
         true, false, 0, 30, 55, 0, {"GIN", "GIN +25 score"}},
        {"big gin against 30", Declare::BigGin, kHumanBigGin, kBotDeadwood30BigGin, Bid(),
         true, false, 0, 30, 80, 0, {"BIGGIN", "BIG GIN +50 score"}},
        {"the stake's round bonus", Declare::Knock, kHumanDeadwood8, kBotDeadwood20, kBonusStake,
         true, false, 8, 20, 12, 10, {"ROUND BONUS  +10 score"}},
    };
    // clang-format on
    for (const ScoringCase& c : cases) {
        SCOPED_TRACE(c.name);
        TableHarness t({.roundEnd = true});
        t.Arrange(c.human, c.bot, c.stake);
        if (::testing::Test::HasFatalFailure()) return;
        t.DeclareAs(c.declare);
        ASSERT_TRUE(t.PlayRoundEnd());

        const RoundResult& r = t.results.front();
        EXPECT_EQ(r.humanWon, c.humanWins);
        EXPECT_EQ(r.winner, c.humanWins ? t.human() : t.bot());
        EXPECT_EQ(r.undercut, c.undercut);
        EXPECT_EQ(r.winnerDeadwood, c.winnerDeadwood);
        EXPECT_EQ(r.loserDeadwood, c.loserDeadwood);
        EXPECT_EQ(r.roundPoints, c.roundPoints);
        EXPECT_EQ(r.bonus, c.bonus);
        EXPECT_TRUE(r.layoffCards.empty());
        EXPECT_TRUE(r.matchOver);
        EXPECT_EQ(t.banners, c.banners);

        // Points, bonus and coins all go to the round end's winner, the defender after an
        // undercut; the loser keeps its total.
        const int won = c.roundPoints + c.bonus;
        const int human = c.humanWins ? won : 0;
        const int opponent = c.humanWins ? 0 : won;
        EXPECT_EQ(r.humanScore, human);
        EXPECT_EQ(r.opponentScore, opponent);
        EXPECT_EQ(t.screen->playerCardsAreas[0].playerScore->text, std::to_string(human));
        EXPECT_EQ(t.screen->playerCardsAreas[1].playerScore->text, std::to_string(opponent));

        // The game is over: closed, and the balance moved by the difference, saved once.
        EXPECT_EQ(t.phase(), GamePhase::GameEnded);
        const std::string balance = std::to_string(200 + human - opponent);
        EXPECT_EQ(r.coinsBefore, 200);
        EXPECT_EQ(r.coinsAfter, 200 + human - opponent);
        EXPECT_EQ(t.gold->AmountTxt(), balance);
        EXPECT_EQ(t.log.Count("Current Coin Saved : "), 1);
        EXPECT_FALSE(t.log.Contains("calculateResult error!"));
    }
}

TEST(RoundEndScoringTest, TheOutcomeIsDecidedBeforeAnyCardIsShownAndIsWhatTheScreenShows) {
    TableHarness t({.roundEnd = true});
    t.Arrange(kHumanDeadwood9, kBotDeadwood4);
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<rules::RoundOutcome> decided;
    size_t cardsInRowsWhenDecided = 0;
    t.screen->OnRoundDecidedCB.Add([&](const rules::RoundOutcome& outcome) {
        decided.push_back(outcome);
        for (const PlayerCardsArea& area : t.screen->playerCardsAreas)
            cardsInRowsWhenDecided +=
                area.meldArea->GetMyCards().size() + area.deadwoodArea->GetMyCards().size();
    });
    t.DeclareAs(Declare::Knock);
    ASSERT_TRUE(t.PlayRoundEnd());

    ASSERT_EQ(decided.size(), 1u);
    EXPECT_EQ(cardsInRowsWhenDecided, 0u);
    const rules::RoundOutcome& outcome = decided.front();
    EXPECT_EQ(outcome.winner, rules::Seat::Opponent);
    EXPECT_EQ(outcome.winType, WinType::Undercut);
    EXPECT_EQ(outcome.winnerDeadwood, 4);
    EXPECT_EQ(outcome.loserDeadwood, 9);
    EXPECT_EQ(outcome.points, 30);
    EXPECT_EQ(outcome.scores, (std::array<int32_t, 2>{0, 30}));
    EXPECT_EQ(outcome.coinChange, -30);
    const RoundResult& shown = t.results.front();
    EXPECT_EQ(shown.roundPoints, outcome.points);
    EXPECT_EQ(shown.coinsAfter, 200 + outcome.coinChange);
    EXPECT_FALSE(t.log.Contains("Round end: the rows show"));
}
