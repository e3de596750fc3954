/*
 * Stores each outgoing message as a text file of its own. Send builds a name from the clock, a
 * running number and random hex, writes the text under a hidden temporary name and renames it once
 * it is complete. A returned text is the error; an empty optional means the file is in place.
 */
#include "server/OutboxMailer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>

#include "server/Crypto.h"
#include "server/RequestLog.h"

namespace server {

namespace {

std::string UtcStamp(std::int64_t ms, unsigned number) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // strftime returns the length without the closing zero, so snprintf continues right there: ms
    // 1500 with number 1 gives "19700101T000001500-000001".
    const size_t length = std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &utc);
    std::snprintf(text + length, sizeof text - length, "%03d-%06u",
                  static_cast<int>(ms % 1000), number % 1000000);
    return text;
}

std::string FileText(const OutgoingMessage& message) {
    std::string text = "To: " + message.to + "\n";
    if (message.kind == OutgoingMessage::Kind::Mail) text += "Subject: " + message.subject + "\n";
    return text + "\n" + message.body + "\n";
}

bool WriteAll(int fd, const std::string& text) {
    size_t written = 0;
    while (written < text.size()) {
        // write may take only part of the text; the loop goes on from what was taken.
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0) return false;
        written += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

OutboxMailer::OutboxMailer(std::filesystem::path folder, ServerClock clock, RequestLog& log)
    : folder_(std::move(folder)), clock_(std::move(clock)), log_(log) {}

std::optional<std::string> OutboxMailer::Send(const OutgoingMessage& message) {
    std::error_code error;
    std::filesystem::create_directories(folder_, error);
    if (error) return "cannot make the outbox folder: " + error.message();
    const char* kind = message.kind == OutgoingMessage::Kind::Mail ? "mail" : "sms";
    const std::string name = UtcStamp(clock_(), ++sent_) + "-" + kind + "-" + crypto::RandomHex(4) + ".txt";
    const std::filesystem::path final = folder_ / name;
    const std::filesystem::path temporary = folder_ / ("." + name + ".part");

    // O_EXCL makes an existing name an error instead of overwriting it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return "cannot write into the outbox folder";
    // The content is flushed before the rename, so the final name is not given to unwritten data.
    const bool complete = WriteAll(fd, FileText(message)) && ::fsync(fd) == 0;
    ::close(fd);
    if (!complete || std::rename(temporary.c_str(), final.c_str()) != 0) {
        std::filesystem::remove(temporary, error);
        return "cannot write into the outbox folder";
    }
    log_.Line(std::string(kind) + " written to the outbox: " + name);
    return std::nullopt;
}

}  // namespace server
