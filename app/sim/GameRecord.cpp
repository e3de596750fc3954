/*
 * Writes one round's record as a single-line JSON object by joining strings in a fixed key order.
 * Small helpers produce the literals: some return text that is already quoted, others quote and
 * escape what they are given, so each value must go through exactly one of them. The round number
 * and the two times are left out entirely when they do not apply, while an unreadable coin balance
 * stays in as null.
 */
#include "app/sim/GameRecord.h"

#include <cmath>
#include <algorithm>
#include <cstdio>

#include "rules/CardFace.h"

namespace {

std::string Seconds(double value) {
    char buffer[32];
    // Rounds halves away from zero before printing: 2.125 becomes 213 / 100 and prints as 2.13,
    // where formatting the exact tie directly can give 2.12.
    std::snprintf(buffer, sizeof buffer, "%.2f", std::round(value * 100) / 100);
    return buffer;
}

std::string Seat(bool human) {
    // The quotes are part of the result, so it must not pass through JsonString as well.
    return human ? "\"human\"" : "\"bot\"";
}

std::string Bool(bool value) {
    return value ? "true" : "false";
}

// A balance that could not be read is null.
std::string Coins(const std::optional<int32_t>& coins) {
    // Tests whether a value is present, not its size: a balance of 0 prints as 0.
    return coins ? std::to_string(*coins) : "null";
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (const char c : text) {
        // Only these two characters get a backslash; the rest are copied unchanged, so the text
        // must hold no control characters.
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

namespace {

// Takes the codes by value and sorts the copy, so writing the line leaves the record's own hands
// in their order.
std::vector<std::string> InCardNumberOrder(std::vector<std::string> codes) {
    std::stable_sort(codes.begin(), codes.end(), [](const std::string& a, const std::string& b) {
        const auto faceA = rules::ParseFaceCode(a);
        const auto faceB = rules::ParseFaceCode(b);
        return faceA && faceB && rules::CardNumber(*faceA) < rules::CardNumber(*faceB);
    });
    return codes;
}

}  // namespace

std::string GameRecord::ToJson() const {
    std::string moveList = "[";
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i > 0) moveList += ',';
        // Moves are JSON objects already and go in as they are; JsonStrings would turn each one
        // into a quoted string.
        moveList += moves[i];
    }
    moveList += ']';
    // With a round set the line begins {"game":3,"round":2, and without one "seed" follows the
    // game directly. The dealt hands keep their deal order; only the final hands are sorted.
    return "{\"game\":" + std::to_string(game) +
           (round ? ",\"round\":" + std::to_string(*round) : std::string()) +
           ",\"seed\":" + std::to_string(seed) +
           ",\"deal_seed\":" + std::to_string(dealSeed) + ",\"opponent\":" + JsonString(opponent) +
           ",\"human\":" + JsonString(human) + ",\"player_starts\":" + Bool(playerStarts) +
           ",\"human_hand\":" + JsonStrings(humanHand) + ",\"bot_hand\":" + JsonStrings(botHand) +
           ",\"upcard\":" + JsonString(upcard) + ",\"moves\":" + moveList +
           ",\"win_type\":" + JsonString(ToString(winType)) +
           ",\"round_winner\":" + Seat(humanEndedRound) +
           ",\"human_final\":" + JsonStrings(InCardNumberOrder(humanFinal)) +
           ",\"bot_final\":" + JsonStrings(InCardNumberOrder(botFinal)) +
           ",\"human_deadwood\":" + std::to_string(humanDeadwood) +
           ",\"bot_deadwood\":" + std::to_string(botDeadwood) +
           ",\"layoffs\":" + JsonStrings(layoffs) + ",\"winner\":" + Seat(humanWon) +
           ",\"undercut\":" + Bool(undercut) +
           ",\"winner_deadwood\":" + std::to_string(winnerDeadwood) +
           ",\"loser_deadwood\":" + std::to_string(loserDeadwood) +
           ",\"points\":" + std::to_string(points) + ",\"bonus\":" + std::to_string(bonus) +
           ",\"human_score\":" + std::to_string(humanScore) +
           ",\"bot_score\":" + std::to_string(botScore) +
           ",\"coins_before\":" + Coins(coinsBefore) + ",\"coins_after\":" + Coins(coinsAfter) +
           (timed ? ",\"game_seconds\":" + Seconds(gameSeconds) +
                        ",\"settled_seconds\":" + Seconds(settledSeconds)
                  : std::string()) +
           "}";
}
