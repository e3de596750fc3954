#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace server {
class GinServer;
}

// Where the game's backend is: the address given with --backend, else the stored setting
// "mainDomain", else a gin-server the game starts inside its own process on a free loopback
// port, with its database in the player's data folder (so the game needs nothing else running).
// The in-process server lives until the host is destroyed.
class BackendHost {
public:
    static constexpr const char* kMainDomainSetting = "mainDomain";

    BackendHost();
    ~BackendHost();
    BackendHost(const BackendHost&) = delete;
    BackendHost& operator=(const BackendHost&) = delete;

    // Picks the address (starting the in-process server when needed); false, with a log line,
    // when there is none: the game then runs without a backend and its requests fail.
    bool Start(const std::optional<std::string>& backendOption);
    void Stop();
    // Where the built-in server writes the mails it does not send; empty for another backend.
    std::filesystem::path MailFolder() const;
    // Why the built-in server's store (the player's saved games) could not be opened, for the
    // start screen: "Your saved games could not be opened: ..." with the reason and the file;
    // empty when it was opened or not wanted.
    const std::string& StoreProblem() const { return storeProblem_; }

    // The address the main scene's HTTP client uses; empty before Start and without a backend.
    static const std::string& MainDomain();
    static void SetMainDomain(std::string address);

    // `text` as a base address (http or https, no trailing "/"); none when it is no such address.
    static std::optional<std::string> BaseAddress(const std::string& text);

private:
    std::unique_ptr<server::GinServer> server_;
    std::string storeProblem_;
};
