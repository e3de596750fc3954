#include "match/GameData.h"

#include <ctime>
#include <utility>

#include "engine/RandomSource.h"
#include "table/Constants.h"

GameData::GameData(engine::RandomSource& draws) : gameRandomSeed(NewSeed(draws)) {}

GameData::GameData(int32_t gameRandomSeed, std::string opponentID,
                   std::optional<std::string> opponentName, int32_t opponentAvatarID,
                   int32_t opponentLevel, bool playerStarts, bool opponentIsBot)
    : gameRandomSeed(gameRandomSeed),
      opponentID(std::move(opponentID)),
      opponentName(std::move(opponentName)),
      opponentAvatarID(opponentAvatarID),
      opponentLevel(opponentLevel),
      playerStarts(playerStarts),
      opponentIsBot(opponentIsBot) {}

void GameData::IncreaseSeed() {
    // Unsigned addition is modular; the conversion back to int32_t is too.
    gameRandomSeed = static_cast<int32_t>(static_cast<uint32_t>(gameRandomSeed) +
                                          static_cast<uint32_t>(Constants::SEED_INCREASE_STEP));
}

int32_t GameData::NewSeed(engine::RandomSource& draws) {
    return draws.Range(0, TodayDateNumber());
}

int32_t GameData::TodayDateNumber() {
    // The seed bound is defined by the calendar date, so this reads the local date directly;
    // nothing of the game's timing depends on it.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return DateNumber(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}
