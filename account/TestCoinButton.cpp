/*
 * Passes the amount to the scene's wallet and returns its answer, or logs and returns false
 * without one.
 */
#include "account/TestCoinButton.h"

#include "account/StatsGold.h"
#include "engine/Log.h"

bool TestCoinButton::addCoin(int64_t account) {
    StatsGold* wallet = StatsGold::InScene(scene());
    if (!wallet) {
        engine::Log::Error("addCoin: there is no wallet in the scene");
        return false;
    }
    return wallet->AddCoins(account);
}
