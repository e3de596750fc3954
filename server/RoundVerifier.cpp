/*
 * Decides whether a ledger entry may settle a game, and marks games as settled. Check and
 * CheckLeave lock the player, load the game and return a refusal or nothing; the caller then posts
 * the entry and records its key with Settle, all in the same transaction. The settled key ties
 * these steps together: empty means open, the entry's own key means a repeat, any other key means
 * the game is closed to this entry.
 */
#include "server/RoundVerifier.h"

#include "rules/CoinRules.h"
#include "rules/Match.h"
#include "rules/RoundReplay.h"

namespace server {

std::optional<RoundVerifier::Refusal> RoundVerifier::Check(StoreTransaction& tx,
                                                           const LedgerEntry& entry,
                                                           const RoundClaim& claim) {
    // Two entries of one game at once take turns: the second sees the game paid.
    tx.Ledger().LockPlayer(entry.playerId);
    const auto game = tx.Ledger().FindGame(claim.gameId);
    // Another player's game is refused as if it did not exist: its id says nothing more.
    if (!game || game->playerId != entry.playerId)
        return Refusal{AuthErrorCode::UnknownGame, "no game of this id was opened for the player"};
    if (claim.seed && *claim.seed != game->seed)
        return Refusal{AuthErrorCode::UnknownGame, "the seed is not the one the game was dealt"};
    if (claim.gameType != game->gameType)
        return Refusal{AuthErrorCode::UnknownGame, "the game was opened as " + game->gameType};
    if (!game->settledKey.empty()) {
        // A repeat of the entry that settled the game passes before the replay, so its moves and
        // amount are not compared again here.
        if (game->settledKey == entry.key) return std::nullopt;
        return Refusal{AuthErrorCode::GameSettled, "the game's round was paid already"};
    }
    rules::MatchSetup setup;
    setup.seed = game->seed;
    setup.humanStarts = game->playerStarts;
    // The replay starts from the stored seed, starter and bot, not from the claim, so a client
    // cannot choose them. A bot name that is not recognised is played as Medium.
    const auto result = rules::ReplayGame(
        setup, IssuedGame::BotNamed(game->bot).value_or(rules::BotLevel::Medium), claim.moves);
    if (!result.ok)
        return Refusal{AuthErrorCode::IllegalMove,
                       "move " + std::to_string(result.failedAt) + ": " + result.reason};
    // The amount must match exactly: an entry of 30 coins for moves that give 25 is refused, and
    // so is one of 20.
    if (result.coinChange != entry.amount)
        return Refusal{AuthErrorCode::ScoreMismatch,
                       "the game's moves give " + std::to_string(result.coinChange) + " coins"};
    return std::nullopt;
}

void RoundVerifier::Settle(StoreTransaction& tx, const LedgerEntry& entry,
                           const RoundClaim& claim) {
    tx.Ledger().SettleGame(claim.gameId, entry.key);
}

std::optional<RoundVerifier::Refusal> RoundVerifier::CheckLeave(StoreTransaction& tx,
                                                                const LedgerEntry& entry) {
    // Locked before the game is read, as in Check, so that a round and a leave of one game take
    // turns.
    tx.Ledger().LockPlayer(entry.playerId);
    const auto game = tx.Ledger().FindGame(entry.gameId);
    if (!game || game->playerId != entry.playerId)
        return Refusal{AuthErrorCode::UnknownGame, "no game of this id was opened for the player"};
    if (!game->settledKey.empty() && game->settledKey != entry.key)
        return Refusal{AuthErrorCode::GameSettled, "the game was settled already"};
    return std::nullopt;
}

void RoundVerifier::SettleOpenGamesAsLeft(StoreTransaction& tx, ServerContext& context,
                                          const std::string& playerId) {
    tx.Ledger().LockPlayer(playerId);
    // The ids come back as a vector of their own, so settling a game inside the loop does not
    // disturb the iteration.
    for (const std::string& gameId : tx.Ledger().UnsettledGames(playerId)) {
        LedgerEntry penalty;
        penalty.playerId = playerId;
        penalty.kind = LedgerKind::StopPenalty;
        // The key is derived from the game, so each game has its own penalty entry: game "g7"
        // gives "abandoned:g7". The same key is then stored as what settled it.
        penalty.key = "abandoned:" + gameId;
        penalty.amount = -CoinRules::kStopGamePenalty;
        LedgerBook(context).Post(tx, penalty);
        tx.Ledger().SettleGame(gameId, penalty.key);
    }
}

}  // namespace server
