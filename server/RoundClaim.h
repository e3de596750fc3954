#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rules/RoundReplay.h"

namespace server {

// What a round entry's "round" member says of the game it was played in: the game's id as
// gin-server issued it, the game type, the seed (optional, checked when given) and every move
// of both seats in the order played.
struct RoundClaim {
    std::string gameId;
    std::string gameType;
    std::optional<std::int64_t> seed;
    std::vector<rules::RecordedMove> moves;

    // None for a round that names no game; a refusal's message for a malformed one.
    static std::variant<std::optional<RoundClaim>, std::string> Read(const nlohmann::json& round);
};

}  // namespace server
