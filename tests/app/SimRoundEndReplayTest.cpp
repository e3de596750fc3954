// Every round the sim reports, scored again from its final hands alone: the melds from the
// game's meld finder (pinned by its own tests), then the layoffs, the round's points, the
// winner and the coin settlement by a small plain reading of the rules, written here apart from
// the round end screen, and compared with what the sim says the screen decided.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "rules/CardCode.h"
#include "rules/Hand.h"
#include "tests/rules/HandTestScene.h"
#include "tests/support/ToolRun.h"

namespace {

constexpr int kGinBonus = 25;
constexpr int kBigGinBonus = 50;
constexpr int kUndercutBonus = 25;

struct PlainCard {
    int rank = 0;  // ace 1 ... king 13
    char suit = '?';
    std::string code;
};

PlainCard Plain(const std::string& code) {
    static const std::string kRanks = "A23456789TJQK";
    const size_t rank = kRanks.find(code.at(0));
    EXPECT_NE(rank, std::string::npos) << code;
    return {static_cast<int>(rank) + 1, code.at(1), code};
}

int Points(const PlainCard& card) {
    return std::min(card.rank, 10);
}

int Points(const std::vector<PlainCard>& cards) {
    int points = 0;
    for (const PlainCard& card : cards) points += Points(card);
    return points;
}

// A hand as the round end lays it out: its melds in the order found, and its free cards
// highest rank first.
struct LaidOutHand {
    std::vector<std::vector<PlainCard>> melds;
    std::vector<PlainCard> deadwood;
};

LaidOutHand LayOut(const std::vector<std::string>& codes) {
    HandTestScene table;
    std::string spaced;
    for (const std::string& code : codes) spaced += code + " ";
    Hand* hand = table.MakeHand(spaced);
    hand->AutomaticFindSequences();
    LaidOutHand laidOut;
    for (const auto& meld : hand->sequencesList) {
        std::vector<PlainCard> cards;
        for (const Card* card : meld->cardsInSequence())
            cards.push_back(Plain(CardCode::Format(*card)));
        laidOut.melds.push_back(cards);
    }
    for (const Card* card : hand->GetCardsFromZone())
        if (card->inSequence() == nullptr)
            laidOut.deadwood.push_back(Plain(CardCode::Format(*card)));
    std::stable_sort(laidOut.deadwood.begin(), laidOut.deadwood.end(),
                     [](const PlainCard& a, const PlainCard& b) { return a.rank > b.rank; });
    return laidOut;
}

// A set takes the fourth card of its rank; a run takes its suit's next card below or above.
bool Fits(const std::vector<PlainCard>& meld, const PlainCard& card) {
    const bool isSet = std::all_of(meld.begin(), meld.end(),
                                   [&](const PlainCard& c) { return c.rank == meld.front().rank; });
    if (isSet) return card.rank == meld.front().rank;
    int low = 14, high = 0;
    for (const PlainCard& c : meld) {
        low = std::min(low, c.rank);
        high = std::max(high, c.rank);
    }
    return card.suit == meld.front().suit && (card.rank == low - 1 || card.rank == high + 1);
}

// One pass over the knocker's melds in order, each trying the defender's free cards from the
// lowest up; a laid-off card does not extend the meld. Returns the codes in the order they go
// and leaves the defender's remaining deadwood in `deadwood`.
std::vector<std::string> LayOff(const LaidOutHand& knocker, std::vector<PlainCard>& deadwood) {
    std::vector<std::string> laidOff;
    for (const auto& meld : knocker.melds) {
        for (size_t i = deadwood.size(); i-- > 0;) {
            if (!Fits(meld, deadwood[i])) continue;
            laidOff.push_back(deadwood[i].code);
            deadwood.erase(deadwood.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return laidOff;
}

struct Scored {
    std::vector<std::string> layoffs;
    bool humanWon = false;
    bool undercut = false;
    int winnerDeadwood = 0;
    int loserDeadwood = 0;
    int points = 0;
    int humanScore = 0;
    int botScore = 0;
};

Scored ScoreRound(const JsonValue& game) {
    const bool humanDeclared = Member(game, "round_winner").AsString() == "human";
    const std::string winType = Member(game, "win_type").AsString();
    const LaidOutHand human = LayOut(Strings(Member(game, "human_final")));
    const LaidOutHand bot = LayOut(Strings(Member(game, "bot_final")));
    // The finder's deadwood is the one the sim reported before any layoff.
    EXPECT_EQ(Points(human.deadwood), Member(game, "human_deadwood").AsInt());
    EXPECT_EQ(Points(bot.deadwood), Member(game, "bot_deadwood").AsInt());

    const LaidOutHand& knocker = humanDeclared ? human : bot;
    std::vector<PlainCard> defenderDeadwood = humanDeclared ? bot.deadwood : human.deadwood;
    Scored scored;
    if (winType == "Knock") scored.layoffs = LayOff(knocker, defenderDeadwood);
    const int knockerPoints = Points(knocker.deadwood);
    const int defenderPoints = Points(defenderDeadwood);
    const int difference = defenderPoints - knockerPoints;

    bool knockerWins = true;
    if (winType == "BigGin") {
        scored.points = difference + kBigGinBonus;
    } else if (winType == "Gin") {
        scored.points = difference + kGinBonus;
    } else if (difference <= 0) {
        scored.undercut = true;
        knockerWins = false;
        scored.points = kUndercutBonus - difference;
    } else {
        scored.points = difference;
    }
    scored.humanWon = knockerWins == humanDeclared;
    scored.winnerDeadwood = knockerWins ? knockerPoints : defenderPoints;
    scored.loserDeadwood = knockerWins ? defenderPoints : knockerPoints;
    // A new game's seats start at 0; the sim's table has no round bonus.
    (scored.humanWon ? scored.humanScore : scored.botScore) = scored.points;
    return scored;
}

struct Sample {
    int games = 0;
    int withLayoffs = 0;
    int humanWins = 0;
    int undercuts = 0;
};

void CheckGame(const JsonValue& game, int coins, Sample& sample) {
    const Scored expected = ScoreRound(game);
    EXPECT_EQ(Strings(Member(game, "layoffs")), expected.layoffs);
    EXPECT_EQ(Member(game, "winner").AsString(), expected.humanWon ? "human" : "bot");
    EXPECT_EQ(Member(game, "undercut").AsBool(), expected.undercut);
    EXPECT_EQ(Member(game, "winner_deadwood").AsInt(), expected.winnerDeadwood);
    EXPECT_EQ(Member(game, "loser_deadwood").AsInt(), expected.loserDeadwood);
    EXPECT_EQ(Member(game, "points").AsInt(), expected.points);
    EXPECT_EQ(Member(game, "bonus").AsInt(), 0);
    EXPECT_EQ(Member(game, "human_score").AsInt(), expected.humanScore);
    EXPECT_EQ(Member(game, "bot_score").AsInt(), expected.botScore);
    // The settlement moves the balance by the difference of the final scores.
    EXPECT_EQ(Member(game, "coins_before").AsInt(), coins);
    EXPECT_EQ(Member(game, "coins_after").AsInt(), coins + expected.humanScore - expected.botScore);
    ++sample.games;
    sample.withLayoffs += expected.layoffs.empty() ? 0 : 1;
    sample.humanWins += expected.humanWon ? 1 : 0;
    sample.undercuts += expected.undercut ? 1 : 0;
}

struct SimRun {
    std::string arguments;
    std::string opponent;
    int coins;
};

}  // namespace

TEST(SimRoundEndReplayTest, EveryReportedRoundScoresTheSameFromItsFinalHands) {
    const SimRun runs[] = {
        {"--games 16 --seed 100 --opponent easy", "BotEasy", 1000},
        {"--games 16 --seed 200 --opponent medium --player-starts false", "BotMedium", 1000},
        {"--games 16 --seed 300 --opponent hard --coins 5", "BotHard", 5},
        {"--games 6 --seed 400 --opponent medium --human timeout --coins -20", "BotMedium", -20},
    };
    Sample sample;
    for (const SimRun& run : runs) {
        SCOPED_TRACE(run.arguments);
        const std::string arguments = "sim --dt 0.05 " + run.arguments;
        const ToolRun tool = ToolStdout(arguments);
        ASSERT_EQ(tool.status, 0) << tool.output;
        std::vector<JsonValue> lines = JsonLines(tool.output);
        ASSERT_GE(lines.size(), 2u);
        lines.pop_back();  // the summary
        for (const JsonValue& game : lines) {
            SCOPED_TRACE("seed " + std::to_string(Member(game, "seed").AsInt()));
            EXPECT_EQ(Member(game, "opponent").AsString(), run.opponent);
            CheckGame(game, run.coins, sample);
        }
    }
    // The sample reaches the parts of the rules worth replaying.
    EXPECT_EQ(sample.games, 54);
    EXPECT_GT(sample.withLayoffs, 0);
    EXPECT_GT(sample.humanWins, 0);
    EXPECT_LT(sample.humanWins, sample.games);
}
