#pragma once

#include <atomic>
#include <filesystem>

#include "server/GinServerOptions.h"
#include "server/Mailer.h"

namespace server {

class RequestLog;

// Writes each message as a file into a folder (the outbox beside the server's database), in
// place of sending it: "20261225T001500123-000001-mail-3f2a9c1b.txt" (the server's time to the
// millisecond and a running number, so the names sort in the order of sending). Files are
// readable by their owner only and appear whole (written under a temporary name, then
// renamed). The log names the file, never what it holds.
class OutboxMailer : public Mailer {
public:
    OutboxMailer(std::filesystem::path folder, ServerClock clock, RequestLog& log);
    std::optional<std::string> Send(const OutgoingMessage& message) override;

    const std::filesystem::path& folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    ServerClock clock_;
    RequestLog& log_;
    std::atomic<unsigned> sent_{0};
};

}  // namespace server
