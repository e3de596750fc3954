#pragma once

#include <httplib.h>

#include "server/AuthKit.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// Opens a game for a signed-in player (POST /v1/games): gin-server picks its seed and keeps it
// with the bot and who starts, so the round entry posted at the game's end can be replayed and
// paid once (RoundVerifier). See docs/SERVER.md.
class GameService : public ServerService {
public:
    GameService(ServerContext& context, AuthKit& kit) : context_(context), kit_(kit) {}
    void Mount(ServerRouter& router) override;

private:
    void OpenGame(const httplib::Request& req, httplib::Response& res);

    ServerContext& context_;
    AuthKit& kit_;
};

}  // namespace server
