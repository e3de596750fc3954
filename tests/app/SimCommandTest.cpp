// gin-tool sim, run as a program: one JSON line per game and a summary line, moves that account
// for every card of the table, its refusals, and --check over games of a careless finger.
// (What the round end reports is replayed in SimRoundEndReplayTest.)

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ToolRun.h"

namespace {

// Ignores order but keeps duplicates, so a card that turns up twice is noticed where a plain set
// would hide it.
std::multiset<std::string> AsSet(const std::vector<std::string>& codes) {
    return {codes.begin(), codes.end()};
}

// Plays the reported moves on the dealt table (the deal order from `gin-tool deal`) and checks
// that each one is possible and that they lead to the reported final hands.
void ReplayGame(const Json& game) {
    // The deal comes from a separate run of the tool, so the game's hands are compared with
    // something other than its own line. A fatal assertion in here ends only this replay, not the
    // calling test.
    const int64_t dealSeed = Member(game, "deal_seed").get<int64_t>();
    const ToolRun deal = ToolStdout("deal " + std::to_string(dealSeed));
    const std::vector<Json> dealLines = JsonLines(deal.output);
    ASSERT_EQ(dealLines.size(), 1u);
    const std::vector<std::string> order = Strings(dealLines[0]);
    // 20 cards for the hands, 1 upcard and 31 for the stock.
    ASSERT_EQ(order.size(), 52u);

    const bool humanFirst = Member(game, "player_starts").get<bool>();
    std::vector<std::string> dealtFirst, dealtSecond;
    // Cards are dealt in turns: positions 0, 2, ... 18 go to the seat that starts and 1, 3, ... 19
    // to the other, ten each.
    for (size_t i = 0; i < 20; ++i) (i % 2 == 0 ? dealtFirst : dealtSecond).push_back(order[i]);
    const std::vector<std::string> human = Strings(Member(game, "human_hand"));
    const std::vector<std::string> bot = Strings(Member(game, "bot_hand"));
    // Compared as lists, so the reported hands must also keep the order of the deal.
    EXPECT_EQ(human, humanFirst ? dealtFirst : dealtSecond);
    EXPECT_EQ(bot, humanFirst ? dealtSecond : dealtFirst);
    EXPECT_EQ(Member(game, "upcard").get<std::string>(), order[20]);

    // Index 0 is the human and 1 the bot, the same order used for picking a hand from a move's
    // seat.
    std::multiset<std::string> hands[2] = {AsSet(human), AsSet(bot)};
    std::vector<std::string> pile = {order[20]};
    // In both piles the top card is at the back, so order[51] is the first card drawn from the
    // stock.
    std::vector<std::string> stock(order.begin() + 21, order.end());
    const Json& moves = Member(game, "moves");
    ASSERT_FALSE(moves.empty());
    for (size_t i = 0; i < moves.size(); ++i) {
        SCOPED_TRACE("move " + std::to_string(i));
        const Json& move = moves[i];
        // Has to be handled before the seat is read, since a refill is an event and not a player's
        // action.
        if (move.contains("event")) {
            EXPECT_EQ(Member(move, "event").get<std::string>(), "refill");
            // Written right after the draw that emptied the stock.
            const std::vector<std::string> refill = Strings(Member(move, "order"));
            EXPECT_TRUE(stock.empty());
            // The whole discard pile, its top card included, becomes the new stock in the reported
            // order. The pile is then empty until the player who just drew discards.
            EXPECT_EQ(AsSet(refill), AsSet(pile));
            stock = refill;
            pile.clear();
            continue;
        }
        std::multiset<std::string>& hand =
            hands[Member(move, "seat").get<std::string>() == "human" ? 0 : 1];
        const std::string action = Member(move, "action").get<std::string>();
        const Json* card = FindJsonMember(move, "card");
        // Neither action moves a card. After a big gin the drawn card stays in the hand, so the
        // final hand is one card longer than after a discard.
        if (action == "pass" || action == "big_gin") {
            EXPECT_EQ(card, nullptr);
            continue;
        }
        ASSERT_NE(card, nullptr) << action;
        const std::string code = card->get<std::string>();
        if (action == "take_stock" || action == "take_discard") {
            // A reference, so that the pop below changes the real pile and one branch serves both
            // kinds of draw.
            std::vector<std::string>& from = action == "take_stock" ? stock : pile;
            ASSERT_FALSE(from.empty()) << action;
            EXPECT_EQ(from.back(), code) << action << " takes the top card";
            from.pop_back();
            hand.insert(code);
        } else {
            // Knock and gin also put a card on the pile, so they share the discard's bookkeeping;
            // an unknown action stops the replay here.
            ASSERT_TRUE(action == "discard" || action == "knock" || action == "gin") << action;
            ASSERT_EQ(hand.count(code), 1u) << code << " is in the hand that discards it";
            // Erases through an iterator to remove a single entry; erasing by value would remove
            // every equal one.
            hand.erase(hand.find(code));
            pile.push_back(code);
            EXPECT_TRUE(action == "discard" || i + 1 == moves.size()) << "the round ends there";
        }
    }
    // Compared without order, since the replay only tracks which cards each hand holds.
    EXPECT_EQ(hands[0], AsSet(Strings(Member(game, "human_final"))));
    EXPECT_EQ(hands[1], AsSet(Strings(Member(game, "bot_final"))));
}

}  // namespace

TEST(SimCommandTest, PrintsAGameLineWhoseMovesAccountForEveryCardThenASummary) {
    // Four runs of three games: with and without the table, and with either seat starting.
    for (const bool onTable : {false, true}) {
    for (const bool playerStarts : {true, false}) {
        SCOPED_TRACE(std::string(playerStarts ? "human first" : "bot first") +
                     (onTable ? " on the table" : " on the match"));
        const ToolRun run =
            ToolStdout(std::string("sim --games 3 --seed 2147483646 --human smart-touch ") +
                       "--dt 0.05 --player-starts " + (playerStarts ? "true" : "false") +
                       (onTable ? " --table" : ""));
        ASSERT_EQ(run.status, 0);
        const std::vector<Json> lines = JsonLines(run.output);
        // Three games and the summary.
        ASSERT_EQ(lines.size(), 4u);
        // Seeds follow one another past the top of the 32-bit range.
        const int64_t seeds[] = {2147483646, 2147483647, -2147483648LL};
        int humanWins = 0;
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE("game " + std::to_string(i));
            const Json& game = lines[static_cast<size_t>(i)];
            EXPECT_EQ(Member(game, "game").get<int64_t>(), i);
            EXPECT_EQ(Member(game, "seed").get<int64_t>(), seeds[i]);
            // The deal seed is the game's seed plus 100000, wrapped to 32 bits. The sum is made
            // unsigned because signed overflow is undefined: 2147483646 gives 2147583646, which
            // reads as -2147383650.
            EXPECT_EQ(Member(game, "deal_seed").get<int64_t>(),
                      static_cast<int32_t>(static_cast<uint32_t>(seeds[i]) + 100000u));
            EXPECT_EQ(Member(game, "opponent").get<std::string>(), "BotMedium");
            EXPECT_EQ(Member(game, "human").get<std::string>(), "smart-touch");
            const std::string& firstSeat =
                Member(Member(game, "moves").front(), "seat").get<std::string>();
            EXPECT_EQ(firstSeat, playerStarts ? "human" : "bot");
            const std::string winType = Member(game, "win_type").get<std::string>();
            EXPECT_TRUE(winType == "Knock" || winType == "Gin" || winType == "BigGin") << winType;
            const std::string declarer = Member(game, "round_winner").get<std::string>();
            EXPECT_TRUE(declarer == "human" || declarer == "bot") << declarer;
            // The round end screen's winner is the declarer, unless the defender undercut it.
            const std::string winner = Member(game, "winner").get<std::string>();
            // Works in both directions: it also fails when a line claims an undercut but still
            // names the declarer as winner.
            EXPECT_EQ(winner == declarer, !Member(game, "undercut").get<bool>()) << winner;
            humanWins += winner == "human";
            // Each game starts from the same 1000 coins; winnings are not carried into the next
            // game of the run.
            EXPECT_EQ(Member(game, "coins_before").get<int64_t>(), 1000);
            // Only the table has a clock.
            EXPECT_EQ(game.contains("game_seconds"), onTable);
            if (onTable) {
                EXPECT_GT(Member(game, "settled_seconds").get<double>(),
                          Member(game, "game_seconds").get<double>());
                EXPECT_GT(Member(game, "game_seconds").get<double>(), 3.45);
            }
            EXPECT_GE(Member(game, "human_deadwood").get<int64_t>(), 0);
            ReplayGame(game);
        }
        const Json& summary = Member(lines[3], "summary");
        EXPECT_EQ(Member(summary, "games").get<int64_t>(), 3);
        // Round wins are counted by the final winner, so an undercut counts for the defender.
        // There are no draws, and the bot has the remainder of the three.
        EXPECT_EQ(Member(summary, "human_round_wins").get<int64_t>(), humanWins);
        EXPECT_EQ(Member(summary, "bot_round_wins").get<int64_t>(), 3 - humanWins);
        const Json& types = Member(summary, "win_types");
        // An undercut round is still counted under the type its declarer announced, so these three
        // counts cover every game.
        EXPECT_EQ(Member(types, "Knock").get<int64_t>() + Member(types, "Gin").get<int64_t>() +
                      Member(types, "BigGin").get<int64_t>(),
                  3);
        // The turn count and the speed are only required to be positive; the speed depends on the
        // machine.
        EXPECT_GT(Member(summary, "mean_turns").get<double>(), 0);
        EXPECT_GT(Member(summary, "games_per_second").get<double>(), 0);
    }
    }
}

TEST(SimCommandTest, ACarelessFingerNeverBreaksTheTable) {
    const ToolRun run =
        ToolStdout("sim --games 3 --seed 40 --human random-touch --dt 0.05 --check --table");
    EXPECT_EQ(run.status, 0) << run.output;
    // All three games must reach their line, followed by the summary, so a run that stops early
    // fails even with status 0.
    EXPECT_EQ(JsonLines(run.output).size(), 4u);
}

TEST(SimCommandTest, RejectsBadArgumentsWithOneLineAndStatusTwo) {
    // Covers missing values, words in place of numbers, and values just past a limit: 2147483648
    // is one more than a 32-bit int holds. The last entry refuses a combination, as --table is
    // accepted elsewhere and so is --match 100.
    for (const char* arguments :
         {"sim --games 0", "sim --games x", "sim --games", "sim --seed 2147483648",
          "sim --opponent strong", "sim --human robot", "sim --player-starts yes", "sim --dt 0",
          "sim --dt -0.1", "sim --dt 2", "sim --dt fast", "sim --frobnicate", "sim --coins",
          "sim --coins many", "sim --coins 2147483648", "sim --coins 12.5", "sim --table=yes",
          "sim --match 0", "sim --match many", "sim --match 10001", "sim --match 100 --table"}) {
        const ToolRun run = ToolStderr(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        ASSERT_FALSE(run.output.empty()) << arguments;
        // The first newline must also be the last character, which means exactly one finished
        // line. The check for empty output has to come first: with size 0 the subtraction wraps to
        // npos, equal to what find returns, and the comparison would pass.
        EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << arguments;
        // A second run, because each helper hands back one stream; nothing may reach standard
        // output when arguments are refused.
        EXPECT_EQ(ToolStdout(arguments).output, "") << arguments;
    }
}

namespace {

// The lines of a run without its summary, which reports the wall clock.
std::vector<std::string> GameLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    // Searching backwards from position 0 can only match at the start of the line, so this is a
    // prefix test and a later "summary" in a game line does no harm.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("{\"summary\"", 0) != 0) lines.push_back(line);
    return lines;
}

// A game's line without its place in the run.
std::string WithoutIndex(const std::string& line) {
    // Relies on the game number being the first member: {"game":3,"seed":73} becomes ,"seed":73}.
    // The rest is good for comparing only, as it no longer parses. A line without a comma comes
    // back whole.
    const size_t comma = line.find(',');
    return comma == std::string::npos ? line : line.substr(comma);
}

}  // namespace

TEST(SimCommandTest, TheSameCommandPlaysTheSameGamesAndEachGameStandsAlone) {
    // A careless finger and the hard bot draw the most: choices, delays, tilts, names.
    const std::string command =
        "sim --games 4 --seed 70 --human random-touch --opponent hard --table";
    const ToolRun first = ToolStdout(command);
    // The flag must change nothing here: the plain command already has to give the same games.
    const ToolRun second = ToolStdout(command + " --repro");
    ASSERT_EQ(first.status, 0) << first.output;
    ASSERT_EQ(second.status, 0) << second.output;
    const std::vector<std::string> games = GameLines(first.output);
    ASSERT_EQ(games.size(), 4u);
    EXPECT_EQ(games, GameLines(second.output));

    // The last game again on its own, after nothing else has run.
    const ToolRun alone =
        ToolStdout("sim --games 1 --seed 73 --human random-touch --opponent hard --table");
    ASSERT_EQ(alone.status, 0) << alone.output;
    const std::vector<std::string> aloneGames = GameLines(alone.output);
    ASSERT_EQ(aloneGames.size(), 1u);
    // Seeds count up from 70, so the fourth game of the first run used 73. Only its number in the
    // run differs, 3 there and 0 here.
    EXPECT_EQ(WithoutIndex(aloneGames[0]), WithoutIndex(games[3]));

    // Unpredictable draws are still there for who asks.
    EXPECT_EQ(ToolStdout("sim --games 1 --seed 73 --free-draws --table").status, 0);
    // Only the status is checked, since the games themselves may differ from run to run.
    EXPECT_EQ(ToolStdout("sim --games 1 --seed 73 --free-draws").status, 0);
}

namespace {

// A round's points as classic gin scores them, from the line's own deadwoods and type.
int64_t RoundPoints(const Json& round) {
    // Taken from the round's winner, not the declarer, so an undercut also gives a difference that
    // is not negative.
    const int64_t difference = Member(round, "loser_deadwood").get<int64_t>() -
                               Member(round, "winner_deadwood").get<int64_t>();
    // Tested before the type, which still names what the declarer announced. A knock at 8 against
    // a defender at 5 gives 25 + 3 = 28, where the knock rule would give 3.
    if (Member(round, "undercut").get<bool>()) return 25 + difference;
    const std::string type = Member(round, "win_type").get<std::string>();
    if (type == "BigGin") return difference + 50;
    if (type == "Gin") return difference + 25;
    return difference;
}

// Reads one side's number from an object keyed by "human" and "bot".
int64_t Seat(const Json& bySeat, const char* seat) {
    return Member(bySeat, seat).get<int64_t>();
}

}  // namespace

// Whole games to 100, refereed round by round from the lines alone: every round replays on
// its deal, its points and the running totals follow from its deadwoods, only the last round
// reaches the target, and the settlement adds the game, box and shutout bonuses once.
TEST(SimCommandTest, MatchPlaysWholeGamesToTheTargetAndSettlesOnceAtTheEnd) {
    const ToolRun run = ToolStdout("sim --match 100 --games 3 --seed 11 --opponent hard");
    ASSERT_EQ(run.status, 0) << run.output;
    const std::vector<Json> lines = JsonLines(run.output);
    // Walks through the output across all three games, because the number of rounds in a game is
    // not known beforehand.
    size_t next = 0;
    int64_t settledCoins = 0;
    for (int game = 0; game < 3; ++game) {
        SCOPED_TRACE("game " + std::to_string(game));
        // Index 0 is the human and 1 the bot. Both arrays start again at zero for each game.
        int64_t totals[2] = {0, 0};
        int64_t won[2] = {0, 0};
        std::string lastWinner;
        // Has no end condition: the settlement line breaks out, and the bounds check below stops
        // the test if that line never comes. The settlement is read with round already one past
        // the last one played, hence round - 1.
        for (int round = 1;; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            ASSERT_LT(next, lines.size());
            const Json& line = lines[next++];
            if (line.contains("settlement")) {
                ASSERT_GT(round, 1);
                const Json& settlement = Member(line, "settlement");
                EXPECT_EQ(Member(line, "game").get<int64_t>(), game);
                EXPECT_EQ(Member(settlement, "rounds").get<int64_t>(), round - 1);
                const std::string winner = Member(settlement, "winner").get<std::string>();
                EXPECT_EQ(winner, lastWinner);
                const int w = winner == "human" ? 0 : 1;
                EXPECT_GE(totals[w], 100);
                EXPECT_LT(totals[1 - w], 100);
                EXPECT_EQ(Seat(Member(settlement, "points"), "human"), totals[0]);
                EXPECT_EQ(Seat(Member(settlement, "points"), "bot"), totals[1]);
                EXPECT_EQ(Seat(Member(settlement, "rounds_won"), "human"), won[0]);
                EXPECT_EQ(Member(settlement, "game_bonus").get<int64_t>(), 100);
                EXPECT_EQ(Member(settlement, "shutout_bonus").get<int64_t>(),
                          totals[1 - w] == 0 ? 100 : 0);
                // Each round won is worth 25 on top of the points, and the winner adds 100, or 200
                // if the loser has no points. With 104 points from 5 rounds against 60 from 3, the
                // totals are 104 + 125 + 100 = 329 and 60 + 75 = 135.
                int64_t final[2] = {totals[0] + 25 * won[0], totals[1] + 25 * won[1]};
                final[w] += 100 + (totals[1 - w] == 0 ? 100 : 0);
                EXPECT_EQ(Seat(Member(settlement, "box_bonus"), "bot"), 25 * won[1]);
                EXPECT_EQ(Seat(Member(settlement, "totals"), "human"), final[0]);
                EXPECT_EQ(Seat(Member(settlement, "totals"), "bot"), final[1]);
                // Seen from the human's side, so it is negative when the bot wins the game; the
                // example above gives 194.
                EXPECT_EQ(Member(settlement, "coin_change").get<int64_t>(), final[0] - final[1]);
                EXPECT_EQ(Member(settlement, "coins_after").get<int64_t>() -
                              Member(settlement, "coins_before").get<int64_t>(),
                          final[0] - final[1]);
                settledCoins += final[0] - final[1];
                break;
            }
            EXPECT_EQ(Member(line, "game").get<int64_t>(), game);
            EXPECT_EQ(Member(line, "round").get<int64_t>(), round);
            // A round only begins while both are short of the target.
            EXPECT_LT(totals[0], 100);
            EXPECT_LT(totals[1], 100);
            ReplayGame(line);
            lastWinner = Member(line, "winner").get<std::string>();
            const int w = lastWinner == "human" ? 0 : 1;
            const int64_t points = RoundPoints(line);
            EXPECT_GT(points, 0);
            EXPECT_EQ(Member(line, "points").get<int64_t>(), points);
            // The line reports the bonus apart from the points, but both go into the running total
            // that is compared with the target.
            totals[w] += points + Member(line, "bonus").get<int64_t>();
            ++won[w];
            EXPECT_EQ(Member(line, "human_score").get<int64_t>(), totals[0]);
            EXPECT_EQ(Member(line, "bot_score").get<int64_t>(), totals[1]);
            // Only the round's winner gained points, so that seat alone can have just reached the
            // target.
            const bool last = totals[w] >= 100;
            // The coins move once, with the last round.
            if (!last) {
                EXPECT_EQ(Member(line, "coins_after").get<int64_t>(),
                          Member(line, "coins_before").get<int64_t>());
            }
        }
    }
    // Exactly one line may be left after the third settlement, the summary.
    ASSERT_EQ(next + 1, lines.size());
    const Json& summary = Member(lines[next], "summary");
    EXPECT_EQ(Member(summary, "matches").get<int64_t>(), 3);
    // The run's coin change is the sum of the three settlements, with losses counted as negative.
    EXPECT_EQ(Member(summary, "human_coin_change").get<int64_t>(), settledCoins);
}
