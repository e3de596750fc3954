#include "account/WalletRules.h"

#include "engine/Log.h"
#include "match/GameManager.h"

void WalletRules::GrantFreeCoins(CoinAccount::Reply reply) {
    CoinAccount* coins = CoinAccount::InScene(scene());
    if (!coins) {
        engine::Log::Error("DefaultCoin: there is no coin account in the scene");
        return;
    }
    coins->Change(LedgerEntry{LedgerEntry::kFreeCoins, LedgerEntry::NewKey("free-"), 0, std::nullopt},
                  std::move(reply));
}

bool WalletRules::TakeStopPenalty() {
    GameManager* match = GameManager::InScene(scene());
    // Without a running game there is nothing to stop and nothing to charge for.
    if (!match || match->IsGameEnded()) {
        engine::Log::Error("StopGame: no game is running; no penalty is taken");
        return false;
    }
    if (CoinAccount* coins = CoinAccount::InScene(scene())) {
        LedgerEntry penalty{LedgerEntry::kStopPenalty, LedgerEntry::NewKey("leave-"),
                            -kStopGamePenalty, std::nullopt};
        // The game the server opened is settled by the leave, and charged only once for it.
        penalty.gameId = match->openedGameId();
        coins->Change(penalty);
    } else {
        engine::Log::Error("StopGame: there is no coin account in the scene; no penalty is taken");
    }
    return true;
}
