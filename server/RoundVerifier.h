#pragma once

#include <optional>
#include <string>

#include "server/LedgerBook.h"
#include "server/RoundClaim.h"
#include "server/ServerContext.h"
#include "server/ServerStore.h"

namespace server {

// Checks a round entry against the game gin-server opened for it, inside the entry's store
// transaction: the game must be the player's, its seed and type as issued, still unpaid (or
// paid by this very entry, which then changes nothing), and the moves played again on the rules
// with the game's bot (rules::ReplayGame) must be a whole legal game whose coin change is the
// entry's amount.
class RoundVerifier {
public:
    using Refusal = LedgerBook::Refusal;

    // None when the entry may be posted.
    static std::optional<Refusal> Check(StoreTransaction& tx, const LedgerEntry& entry,
                                        const RoundClaim& claim);
    // After the entry was added: the game is paid.
    static void Settle(StoreTransaction& tx, const LedgerEntry& entry, const RoundClaim& claim);
    // A stop penalty that names its game (the game's leave): the player's game, not settled by
    // another entry (refused 123 / 126 as a round would be). The same key again passes on to
    // the ledger, which answers applied:false.
    static std::optional<Refusal> CheckLeave(StoreTransaction& tx, const LedgerEntry& entry);
    // One open game per player: when they open another, every game of theirs that no entry
    // settled (neither its round nor a leave came) ends as a game left, with the stop penalty
    // the game charges for a leave (key "abandoned:<game id>"), settled by it. So a game that
    // went badly cannot be left unposted while the next ones are tried.
    static void SettleOpenGamesAsLeft(StoreTransaction& tx, ServerContext& context,
                                      const std::string& playerId);
};

}  // namespace server
