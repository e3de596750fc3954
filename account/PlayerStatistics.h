#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "account/StatisticsTally.h"
#include "rules/BotPolicy.h"

struct FinishedGame;

// A player's statistics beside the player record: the figures of all games, the same against
// each strength of computer opponent, and the last games' results for the chart.
//
// Kept as one JSON object: {"all":{...},"easy":{...},"medium":{...},"hard":{...},
// "recent":[{"won":true,"margin":25},...]}, each figure set with the members of
// StatisticsTally by name ("games", "wins", ..., "bestStreak"). Read strictly: a text that is no
// such object, a missing or extra member, a count that is not a whole number from 0 within its
// range, or figures that cannot be one player's, is damaged, and the reading says why.
class PlayerStatistics {
public:
    static constexpr size_t kRecentGames = 20;
    // A statistics record is a few kilobytes; a longer text is none.
    static constexpr size_t kMaxJsonBytes = 64 * 1024;

    struct RecentGame {
        bool won = false;
        // As FinishedGame::margin.
        int32_t margin = 0;
        bool operator==(const RecentGame&) const = default;
    };

    struct Reading;

    void Add(const FinishedGame& game);

    const StatisticsTally& all() const { return all_; }
    const StatisticsTally& against(rules::BotLevel level) const;
    // The last kRecentGames games, the oldest first.
    const std::deque<RecentGame>& recent() const { return recent_; }

    std::string ToJson() const;
    static Reading FromJson(std::string_view text);
    static Reading FromJsonValue(const nlohmann::ordered_json& value);

    bool operator==(const PlayerStatistics&) const = default;

private:
    StatisticsTally all_;
    // By rules::BotLevel.
    std::array<StatisticsTally, 3> byLevel_{};
    std::deque<RecentGame> recent_;
};

struct PlayerStatistics::Reading {
    // None when the text is damaged; `error` says why.
    std::optional<PlayerStatistics> statistics;
    std::string error;
};
