#pragma once

#include <string>

#include "engine/Singleton.h"

// Per-session values of the backend flows, kept in memory.
class PlayerTreasureGameData
    : public engine::Cloneable<PlayerTreasureGameData, engine::Singleton<PlayerTreasureGameData>> {
public:
    std::string entranceChannelId;
};
