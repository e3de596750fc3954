#pragma once

#include <httplib.h>

#include "server/AuthKit.h"
#include "server/ServerContext.h"
#include "server/ServerService.h"

namespace server {

// The signed-in player's coin ledger: the balance, and the entries the game posts (round
// results, the stop-game penalty, free coins, withdrawals), each with a key of the game's own so
// that a request sent twice counts once. Deposits reach the ledger from paid orders. See
// docs/SERVER.md for the endpoints.
class LedgerService : public ServerService {
public:
    LedgerService(ServerContext& context, AuthKit& kit) : context_(context), kit_(kit) {}
    void Mount(ServerRouter& router) override;

private:
    void ReadBalance(const httplib::Request& req, httplib::Response& res);
    void PostEntry(const httplib::Request& req, httplib::Response& res);
    std::optional<std::string> Caller(StoreTransaction& tx, const httplib::Request& req) const;

    ServerContext& context_;
    AuthKit& kit_;
};

}  // namespace server
