#pragma once

#include <filesystem>
#include <memory>
#include <string>

class ICoinLedger;

// The game's sign-in and cloud record services over the backend at `baseUrl` (gin-server): the
// sign-in service keeps its session in the protected store, the record store acts with its ID
// token. `mailFolder` is where that server writes its mails when it sends none (the built-in
// server's outbox); empty for a server that mails for real.
class SignInServices {
public:
    static void Install(const std::string& baseUrl, const std::filesystem::path& mailFolder);
    // Back to none: sign-in off, the local record store, no coin ledger.
    static void Uninstall();
    // The signed-in player's coin ledger on the same backend; none before Install.
    static std::shared_ptr<ICoinLedger> Ledger();
};
