#pragma once

#include <filesystem>
#include <string>

#include "services/ServiceContext.h"

// The game's sign-in, cloud record, coin ledger and game opener services over the backend at
// `baseUrl` (gin-server): the sign-in service keeps its session in the protected store, the
// record store, the ledger and the opener act with its ID token. `mailFolder` is where that server writes its mails when
// it sends none (the built-in server's outbox); empty for a server that mails for real.
class SignInServices {
public:
    static ServiceContext Connect(const std::string& baseUrl,
                                  const std::filesystem::path& mailFolder);
};
