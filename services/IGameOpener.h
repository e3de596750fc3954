#pragma once

#include <memory>
#include <string>

#include "services/GameOpening.h"

// Opens the signed-in player's games on the backend (gin-server's POST /v1/games), which deals
// them: the game asks before it deals and deals from the seed it is given. Requests complete
// in Poll(), called once per frame on the main thread.
class IGameOpener {
public:
    virtual ~IGameOpener() = default;

    // A Quick game against the bot `bot` ("easy", "medium" or "hard").
    virtual std::shared_ptr<GameOpening> Open(const std::string& bot, bool playerStarts) = 0;
    virtual void Poll() = 0;
};
