/*
 * Builds the description of a game, either around a freshly drawn seed or from given values, and
 * steps the seed forward with wrap-around arithmetic.
 */
#include "match/GameData.h"

#include <utility>

#include "match/Randomizer.h"
#include "table/Constants.h"

// Only the seed is set here; the other fields keep the defaults written at their declarations.
GameData::GameData() : gameRandomSeed(Randomizer::GetRandomSeed()) {}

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
