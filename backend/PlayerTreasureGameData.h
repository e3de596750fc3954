#pragma once

#include <string>

#include "shell/Singleton.h"

// Per-session values of the backend flows, kept in memory.
class PlayerTreasureGameData
    : public engine::Cloneable<PlayerTreasureGameData, Singleton<PlayerTreasureGameData>> {
public:
    std::string entranceChannelId;
};
