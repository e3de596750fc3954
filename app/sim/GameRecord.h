#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/Enumerations.h"

// What `gin-tool sim` reports about one game, and its JSON line.
struct GameRecord {
    int game = 0;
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
    bool humanWon = false;
    std::vector<std::string> humanFinal;
    std::vector<std::string> botFinal;
    int humanDeadwood = 0;
    int botDeadwood = 0;
    double gameSeconds = 0;
    // Draws from either pile, the upcard taken included.
    int turns = 0;

    std::string ToJson() const;
};

// A JSON string literal of `text` (the tool's texts are plain ASCII; quotes and backslashes
// are escaped all the same).
std::string JsonString(const std::string& text);
// ["QC","KD",...]
std::string JsonStrings(const std::vector<std::string>& texts);
