// Every round the sim reports, scored again from its final hands alone by the rules core (the
// meld finder, the layoff plan and the round's score, each pinned by its own tests), and
// compared with what the sim says the round end screen decided.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rules/CardFace.h"
#include "rules/Layoffs.h"
#include "rules/Melds.h"
#include "rules/RoundScore.h"
#include "tests/support/ToolRun.h"

namespace {

std::vector<CardFace> FacesOf(const std::vector<std::string>& codes) {
    std::vector<CardFace> faces;
    for (const std::string& code : codes) {
        const std::optional<CardFace> face = rules::ParseFaceCode(code);
        EXPECT_TRUE(face.has_value()) << code;
        if (face) faces.push_back(*face);
    }
    return faces;
}

// A hand as the round end lays it out: its melds as the finder splits it, and its free cards
// highest rank first (equal ranks in hand order).
struct LaidOutHand {
    std::vector<CardFace> cards;
    rules::MeldSplit split;
    std::vector<CardFace> deadwood;
};

LaidOutHand LayOut(const std::vector<std::string>& codes) {
    LaidOutHand laidOut;
    laidOut.cards = FacesOf(codes);
    EXPECT_TRUE(rules::FindMelds(laidOut.cards, laidOut.split));
    for (const uint8_t position : laidOut.split.Deadwood())
        laidOut.deadwood.push_back(laidOut.cards[position]);
    std::stable_sort(laidOut.deadwood.begin(), laidOut.deadwood.end(),
                     [](const CardFace& a, const CardFace& b) { return a.value > b.value; });
    return laidOut;
}

int Points(const std::vector<CardFace>& cards) {
    int points = 0;
    for (const CardFace& card : cards) points += rules::CardPoints(card);
    return points;
}

struct Scored {
    std::vector<std::string> layoffs;
    rules::RoundOutcome outcome;
};

Scored ScoreRound(const Json& game) {
    const bool humanDeclared = Member(game, "round_winner").get<std::string>() == "human";
    const std::string winType = Member(game, "win_type").get<std::string>();
    const LaidOutHand human = LayOut(Strings(Member(game, "human_final")));
    const LaidOutHand bot = LayOut(Strings(Member(game, "bot_final")));
    // The finder's deadwood is the one the sim reported before any layoff.
    EXPECT_EQ(human.split.deadwoodPoints, Member(game, "human_deadwood").get<int64_t>());
    EXPECT_EQ(bot.split.deadwoodPoints, Member(game, "bot_deadwood").get<int64_t>());

    const LaidOutHand& knocker = humanDeclared ? human : bot;
    std::vector<CardFace> defenderDeadwood = humanDeclared ? bot.deadwood : human.deadwood;
    Scored scored;
    if (winType == "Knock") {
        rules::LayoffPlan plan;
        EXPECT_TRUE(rules::PlanLayoffs(knocker.split, knocker.cards, defenderDeadwood, plan));
        std::vector<bool> laidOff(defenderDeadwood.size(), false);
        for (const rules::Layoff& layoff : plan.Layoffs()) {
            scored.layoffs.push_back(rules::FaceCode(defenderDeadwood[layoff.card]));
            laidOff[layoff.card] = true;
        }
        std::vector<CardFace> left;
        for (size_t i = 0; i < defenderDeadwood.size(); ++i)
            if (!laidOff[i]) left.push_back(defenderDeadwood[i]);
        defenderDeadwood = left;
    }

    rules::RoundScoreInput input;
    input.declarer = humanDeclared ? rules::Seat::Human : rules::Seat::Opponent;
    input.declared = winType == "BigGin" ? WinType::BigGin
                     : winType == "Gin"  ? WinType::Gin
                                         : WinType::Knock;
    const size_t declarer = static_cast<size_t>(input.declarer);
    input.deadwood[declarer] = Points(knocker.deadwood);
    input.deadwood[1 - declarer] = Points(defenderDeadwood);
    // A new game's seats start at 0; the sim's table has no round bonus.
    scored.outcome = rules::ScoreRound(input);
    return scored;
}

struct Sample {
    int games = 0;
    int withLayoffs = 0;
    int humanWins = 0;
    int undercuts = 0;
};

void CheckGame(const Json& game, int coins, Sample& sample) {
    const Scored expected = ScoreRound(game);
    const rules::RoundOutcome& outcome = expected.outcome;
    const bool humanWon = outcome.winner == rules::Seat::Human;
    const bool undercut = outcome.winType == WinType::Undercut;
    EXPECT_EQ(Strings(Member(game, "layoffs")), expected.layoffs);
    EXPECT_EQ(Member(game, "winner").get<std::string>(), humanWon ? "human" : "bot");
    EXPECT_EQ(Member(game, "undercut").get<bool>(), undercut);
    EXPECT_EQ(Member(game, "winner_deadwood").get<int64_t>(), outcome.winnerDeadwood);
    EXPECT_EQ(Member(game, "loser_deadwood").get<int64_t>(), outcome.loserDeadwood);
    EXPECT_EQ(Member(game, "points").get<int64_t>(), outcome.points);
    EXPECT_EQ(Member(game, "bonus").get<int64_t>(), 0);
    EXPECT_EQ(Member(game, "human_score").get<int64_t>(), outcome.scores[0]);
    EXPECT_EQ(Member(game, "bot_score").get<int64_t>(), outcome.scores[1]);
    // The settlement moves the balance by the difference of the final scores.
    EXPECT_EQ(Member(game, "coins_before").get<int64_t>(), coins);
    EXPECT_EQ(Member(game, "coins_after").get<int64_t>(), coins + outcome.coinChange);
    ++sample.games;
    sample.withLayoffs += expected.layoffs.empty() ? 0 : 1;
    sample.humanWins += humanWon ? 1 : 0;
    sample.undercuts += undercut ? 1 : 0;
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
    // On the match alone and on the table, whose round end screen scores its own rounds.
    for (const char* engine : {"", " --table"}) {
    for (const SimRun& run : runs) {
        SCOPED_TRACE(run.arguments + engine);
        const std::string arguments = "sim --dt 0.05 " + run.arguments + engine;
        const ToolRun tool = ToolStdout(arguments);
        ASSERT_EQ(tool.status, 0) << tool.output;
        std::vector<Json> lines = JsonLines(tool.output);
        ASSERT_GE(lines.size(), 2u);
        lines.pop_back();  // the summary
        for (const Json& game : lines) {
            SCOPED_TRACE("seed " + std::to_string(Member(game, "seed").get<int64_t>()));
            EXPECT_EQ(Member(game, "opponent").get<std::string>(), run.opponent);
            CheckGame(game, run.coins, sample);
        }
    }
    }
    // The sample reaches the parts of the rules worth replaying.
    EXPECT_EQ(sample.games, 2 * 54);
    EXPECT_GT(sample.withLayoffs, 0);
    EXPECT_GT(sample.humanWins, 0);
    EXPECT_LT(sample.humanWins, sample.games);
}
