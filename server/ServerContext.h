#pragma once

#include <cstdint>

#include "server/GinServerOptions.h"
#include "server/MerchantTokens.h"
#include "server/RequestLog.h"
#include "server/ServerStore.h"

namespace server {

// What every service of a running server shares. The options are complete: clock set, public
// address known before the first request.
struct ServerContext {
    const GinServerOptions& options;
    ServerStore& store;
    const MerchantTokens& tokens;
    RequestLog& log;

    std::int64_t NowMs() const { return options.clock(); }
};

}  // namespace server
