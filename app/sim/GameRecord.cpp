#include "app/sim/GameRecord.h"

#include <cmath>
#include <cstdio>

namespace {

std::string Seconds(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100);
    return buffer;
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}

std::string JsonStrings(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ',';
        out += JsonString(texts[i]);
    }
    return out + ']';
}

std::string GameRecord::ToJson() const {
    std::string moveList = "[";
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i > 0) moveList += ',';
        moveList += moves[i];
    }
    moveList += ']';
    return "{\"game\":" + std::to_string(game) + ",\"seed\":" + std::to_string(seed) +
           ",\"deal_seed\":" + std::to_string(dealSeed) + ",\"opponent\":" + JsonString(opponent) +
           ",\"human\":" + JsonString(human) +
           ",\"player_starts\":" + (playerStarts ? "true" : "false") +
           ",\"human_hand\":" + JsonStrings(humanHand) + ",\"bot_hand\":" + JsonStrings(botHand) +
           ",\"upcard\":" + JsonString(upcard) + ",\"moves\":" + moveList +
           ",\"win_type\":" + JsonString(ToString(winType)) +
           ",\"round_winner\":" + JsonString(humanWon ? "human" : "bot") +
           ",\"human_final\":" + JsonStrings(humanFinal) +
           ",\"bot_final\":" + JsonStrings(botFinal) +
           ",\"human_deadwood\":" + std::to_string(humanDeadwood) +
           ",\"bot_deadwood\":" + std::to_string(botDeadwood) +
           ",\"game_seconds\":" + Seconds(gameSeconds) + "}";
}
