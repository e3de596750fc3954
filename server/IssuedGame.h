#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rules/BotPolicy.h"

namespace server {

// A game gin-server opened for a signed-in player, with the seed it picked, so that the round
// entry the game posts at its end can be played again and paid once.
struct IssuedGame {
    std::string id;
    std::string playerId;
    std::int32_t seed = 0;
    // "Quick"
    std::string gameType;
    // "easy", "medium" or "hard"
    std::string bot;
    bool playerStarts = true;
    std::int64_t createdAtMs = 0;
    // The key of the round entry that paid the game; empty while it is unpaid.
    std::string settledKey;

    // The form of the ids the server gives: 32 lowercase hexadecimal digits.
    static bool IsId(std::string_view id) {
        if (id.size() != 32) return false;
        for (const char c : id)
            if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
        return true;
    }

    // "easy", "medium", "hard": the bot's names in requests and in the store.
    static std::optional<rules::BotLevel> BotNamed(std::string_view name) {
        if (name == "easy") return rules::BotLevel::Easy;
        if (name == "medium") return rules::BotLevel::Medium;
        if (name == "hard") return rules::BotLevel::Hard;
        return std::nullopt;
    }
};

}  // namespace server
