#pragma once

#include <optional>
#include <string>

#include "server/LedgerBook.h"
#include "server/RoundClaim.h"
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
};

}  // namespace server
