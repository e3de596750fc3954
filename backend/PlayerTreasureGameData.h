#pragma once

#include <string>

#include "engine/Component.h"

// Per-session values of the backend flows, kept in memory.
class PlayerTreasureGameData : public engine::Cloneable<PlayerTreasureGameData> {
public:
    std::string entranceChannelId;
};
