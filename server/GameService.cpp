/*
 * Opens games for signed-in players. Mount registers the one route. OpenGame parses the body
 * first, then in a single store transaction checks the session, fills in the game's id, owner,
 * seed and time, settles the player's earlier open games and stores the new one. The transaction
 * only records its outcome in locals; the reply is written after it.
 */
#include "server/GameService.h"

#include <string>
#include <variant>

#include "rules/Enumerations.h"
#include "server/AuthReply.h"
#include "server/Crypto.h"
#include "server/JsonReply.h"
#include "server/RoundVerifier.h"
#include "server/ServerRouter.h"

namespace server {

namespace {

using Json = AuthReply::Json;

// The game a request asks for ({"bot":"medium","gameType":"Quick","playerStarts":true}), or why
// it cannot be opened.
std::variant<IssuedGame, std::string> ReadRequest(const nlohmann::json& body) {
    // Unknown members are refused by name, so a misspelt "playerstarts" gets an error instead of
    // being silently dropped.
    for (const auto& [name, value] : body.items())
        if (name != "bot" && name != "gameType" && name != "playerStarts")
            return "the member \"" + name + "\" is not one of a game's";
    IssuedGame game;
    const auto bot = body.find("bot");
    if (bot == body.end() || !bot->is_string() || !IssuedGame::BotNamed(bot->get<std::string>()))
        return "\"bot\" is easy, medium or hard";
    game.bot = bot->get<std::string>();
    game.gameType = ToString(GameType::Quick);
    // Optional, but when present it must be Quick; a value of another JSON type, such as 5,
    // compares unequal and is refused too.
    if (const auto type = body.find("gameType"); type != body.end() && *type != game.gameType)
        return "\"gameType\" is Quick";
    if (const auto starts = body.find("playerStarts"); starts != body.end()) {
        if (!starts->is_boolean()) return "\"playerStarts\" is true or false";
        game.playerStarts = starts->get<bool>();
    }
    return game;
}

// A seed no player can choose or foresee, in the deal's range of non-negative 32-bit numbers.
std::int32_t NewSeed() {
    // Four bytes give eight hex digits, which fit 32 bits; the mask clears the top bit, so
    // ffffffff becomes 2147483647 and 80000001 becomes 1.
    return static_cast<std::int32_t>(std::stoul(crypto::RandomHex(4), nullptr, 16) & 0x7FFFFFFFu);
}

}  // namespace

void GameService::Mount(ServerRouter& router) {
    router.Post("/v1/games", "/v1/games", [this](const auto& req, auto& res) { OpenGame(req, res); });
}

void GameService::OpenGame(const httplib::Request& req, httplib::Response& res) {
    const auto body = JsonReply::ReadObject(req, res);
    if (!body) return;
    auto wanted = ReadRequest(*body);
    bool signedIn = false;
    context_.store.InTransaction([&](StoreTransaction& tx) {
        const auto owner = kit_.sessions.Authorize(
            tx.Auth(), req.get_header_value("Authorization"), context_.NowMs());
        signedIn = owner.has_value();
        // Null when ReadRequest returned a reason instead of a game; nothing is stored then.
        auto* game = std::get_if<IssuedGame>(&wanted);
        if (!owner || game == nullptr) return;
        game->id = crypto::RandomHex(16);
        game->playerId = owner->userId;
        game->seed = NewSeed();
        game->createdAtMs = context_.NowMs();
        // Runs before AddGame, so the new game is not among the open ones being settled.
        RoundVerifier::SettleOpenGamesAsLeft(tx, context_, owner->userId);
        tx.Ledger().AddGame(*game);
    });
    // The session is judged before the body: a bad token with a bad body is answered
    // InvalidSession.
    if (!signedIn)
        return AuthReply::Refuse(res, AuthErrorCode::InvalidSession,
                                 "no live ID token in the Authorization header");
    if (const auto* refusal = std::get_if<std::string>(&wanted))
        return AuthReply::Refuse(res, AuthErrorCode::InvalidRequest, *refusal);
    const IssuedGame& game = std::get<IssuedGame>(wanted);
    AuthReply::Ok(res, Json{{"gameId", game.id},
                            {"seed", game.seed},
                            {"gameType", game.gameType},
                            {"bot", game.bot},
                            {"playerStarts", game.playerStarts}});
}

}  // namespace server
