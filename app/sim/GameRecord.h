#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "rules/Enumerations.h"

// What `gin-tool sim` reports about one game, and its JSON line.
struct GameRecord {
    int game = 0;
    // The round's number within a Classic game, from 1; none for a Quick game's one round.
    std::optional<int> round;
    int32_t seed = 0;
    int32_t dealSeed = 0;
    std::string opponent;
    std::string human;
    bool playerStarts = true;
    std::vector<std::string> humanHand;
    std::vector<std::string> botHand;
    std::string upcard;
    // Each move already as a JSON object.
    std::vector<std::string> moves;
    WinType winType = WinType::Knock;
    // The human knocked or went gin (the match controller's round winner).
    bool humanEndedRound = false;
    // The hands when the round ended, after the forced discard and before any layoff, and
    // their deadwood points then. The line lists them in card number order: how the cards
    // lie in a hand on the table is its layout, not part of the game.
    std::vector<std::string> humanFinal;
    std::vector<std::string> botFinal;
    int humanDeadwood = 0;
    int botDeadwood = 0;

    // --- As the round end screen scored the round ----------------------------------------

    // The defender's cards laid off onto the knocker's melds, in the order they went.
    std::vector<std::string> layoffs;
    // The round end screen's winner: after an undercut the defender.
    bool humanWon = false;
    bool undercut = false;
    // After the layoffs.
    int winnerDeadwood = 0;
    int loserDeadwood = 0;
    // The round's points before the stake's round bonus, and the bonus.
    int points = 0;
    int bonus = 0;
    int humanScore = 0;
    int botScore = 0;
    // The wallet around the settlement; none when it could not be read.
    std::optional<int32_t> coinsBefore;
    std::optional<int32_t> coinsAfter;

    // Game time from the start to the round's end, and to its settlement; a game played on
    // the match alone has no clock, and its line leaves both out.
    bool timed = true;
    double gameSeconds = 0;
    double settledSeconds = 0;
    // Draws from either pile, the upcard taken included.
    int turns = 0;

    std::string ToJson() const;
};

// A JSON string literal of `text` (the tool's texts are plain ASCII; quotes and backslashes
// are escaped all the same).
std::string JsonString(const std::string& text);
// ["QC","KD",...]
std::string JsonStrings(const std::vector<std::string>& texts);
