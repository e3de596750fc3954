#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class RandomSource;
}

// The description of one game, handed to the match controller when the game starts. Plain
// fields: the game itself advances the seed and reads the rest.
class GameData {
public:
    // A fresh seed drawn now from `draws` (NewSeed), opponent "bot" without a name, avatar and
    // level 0, the human starts, opponentIsBot false.
    explicit GameData(engine::RandomSource& draws);
    GameData(int32_t gameRandomSeed, std::string opponentID,
             std::optional<std::string> opponentName, int32_t opponentAvatarID,
             int32_t opponentLevel, bool playerStarts, bool opponentIsBot);

    // Advances the seed by SEED_INCREASE_STEP, wrapping around like a 32-bit integer so that a
    // long game near the top of the range continues with negative seeds.
    void IncreaseSeed();

    // A new game seed in [0, yyyymmdd) of today's local date.
    static int32_t NewSeed(engine::RandomSource& draws);
    // yyyymmdd of today's local date, the bound of NewSeed.
    static int32_t TodayDateNumber();
    static constexpr int32_t DateNumber(int32_t year, int32_t month, int32_t day) {
        return year * 10000 + month * 100 + day;
    }

    int32_t gameRandomSeed = 0;
    std::string opponentID = "bot";
    std::optional<std::string> opponentName;
    int32_t opponentAvatarID = 0;
    int32_t opponentLevel = 0;
    bool playerStarts = true;
    bool opponentIsBot = false;
};
