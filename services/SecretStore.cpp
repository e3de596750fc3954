/*
 * Keeps a string map in memory and mirrors it in one private JSON file. The constructor loads the
 * file once; after that, reads are answered from the map alone, while a change updates the map and
 * rewrites the whole file through ReplacePrivately. Loading is all or nothing: a file that fails a
 * check or does not parse is renamed out of the way and the map stays empty.
 */
#include "services/SecretStore.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/Log.h"
#include "engine/LogQuote.h"
#include "engine/Settings.h"
#include "services/Json.h"

namespace {

// Far more than a few tokens ever need.
constexpr size_t kMaxFileBytes = 64 * 1024;

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string Quoted(const std::filesystem::path& path) {
    return engine::LogQuote(path.string());
}

// Loops because write may take only part of the data: if it takes 300 of 1000 bytes, the next turn
// offers the other 700. On false, errno is still that of the failed write, for the caller's
// message.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// mkstemp makes the temporary file 0600 and gives it a name no other writer uses.
bool ReplacePrivately(const std::filesystem::path& file, std::string_view text,
                      std::string& error) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    std::error_code ec;
    // Only a folder made here is narrowed to its owner; one that exists keeps its permissions.
    if (!std::filesystem::exists(folder, ec)) {
        std::filesystem::create_directories(folder, ec);
        if (!ec) std::filesystem::permissions(folder, std::filesystem::perms::owner_all, ec);
    }
    // Beside the target, because rename cannot cross file systems. mkstemp overwrites the X's in
    // place, so `temp` then holds the real name.
    std::string temp = (folder / (file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = "cannot create a temporary file: " + ErrnoText();
        return false;
    }
    // Flushed before the rename, or a power cut could leave the final name on unwritten contents.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) error = "cannot write the temporary file: " + ErrnoText();
    if (::close(fd) != 0 && written) error = "cannot close the temporary file: " + ErrnoText();
    // `error` must have come in empty: any text in it counts as a failure and skips the rename,
    // which leaves the old file as it was.
    if (!error.empty() || ::rename(temp.c_str(), file.c_str()) != 0) {
        if (error.empty()) error = "cannot rename the temporary file: " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    // Helps the rename itself outlast a power cut; a failure here is not reported, as the new file
    // is already in place.
    SyncFolder(folder);
    return true;
}

std::unique_ptr<SecretStore>& RunningStore() {
    static std::unique_ptr<SecretStore> store;
    return store;
}

}  // namespace

std::filesystem::path SecretStore::DefaultFile() {
    return engine::Settings::DefaultFolder() / "secrets.json";
}

SecretStore& SecretStore::Instance() {
    auto& store = RunningStore();
    if (!store) store = std::make_unique<SecretStore>(DefaultFile());
    return *store;
}

SecretStore& SecretStore::OpenInstance(const std::filesystem::path& file) {
    // The new store is loaded first, then the previous one is destroyed, so references taken from
    // Instance() before this call must not be used again.
    RunningStore() = std::make_unique<SecretStore>(file);
    return *RunningStore();
}

SecretStore::SecretStore(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

namespace {

// The stored text of `file`, read without following a link, from a regular file within the
// bound; `problem` says why not. The file is made private (through its descriptor) when others
// could read it.
std::string ReadPrivateFile(const std::filesystem::path& file, std::string& problem) {
    struct stat info {};
    if (::lstat(file.c_str(), &info) != 0) return {};
    if (S_ISLNK(info.st_mode)) {
        problem = "is a symbolic link, which is not followed";
        return {};
    }
    // O_NOFOLLOW refuses a link put there since lstat, and O_NONBLOCK keeps the open of a named
    // pipe from waiting for a writer.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = "cannot be opened: " + ErrnoText();
        return {};
    }
    std::string text;
    // Asked of the descriptor, so the answer is about the file actually opened, whatever the path
    // names by now.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        problem = "is not a regular file";
    } else if (static_cast<size_t>(info.st_size) > kMaxFileBytes) {
        problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
    } else {
        if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
            engine::Log::Error("SecretStore: " + Quoted(file) +
                               " could be read by others; it is made private");
            ::fchmod(fd, S_IRUSR | S_IWUSR);
        }
        // One byte over the bound, 65537 in all: a file that grew after fstat fills it and is
        // refused instead of being cut short.
        std::string buffer(kMaxFileBytes + 1, '\0');
        size_t got = 0;
        while (got < buffer.size()) {
            const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got > kMaxFileBytes)
            problem = "is larger than " + std::to_string(kMaxFileBytes) + " bytes";
        text.assign(buffer.data(), got);
    }
    ::close(fd);
    return text;
}

}  // namespace

void SecretStore::Load() {
    struct stat info {};
    if (::lstat(file_.c_str(), &info) != 0) return;  // nothing stored yet
    std::string problem;
    const std::string text = ReadPrivateFile(file_, problem);
    bool damaged = !problem.empty();
    if (!damaged) {
        const JsonParse stored = ParseJson(text, kMaxFileBytes);
        damaged = !stored.ok() || !stored.value->is_object();
        if (!damaged) {
            for (const auto& [key, value] : stored.value->items()) {
                if (!value.is_string()) {
                    damaged = true;
                    break;
                }
                values_[key] = value.get<std::string>();
            }
        }
        if (damaged) problem = "is damaged";
    }
    if (!damaged) return;
    // Entries copied before a non-string value was met are dropped too.
    values_.clear();
    // Moved aside whatever it is (a link moves as a link): the player starts signed out.
    const std::filesystem::path aside = file_.string() + ".damaged";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    engine::Log::Error("SecretStore: " + Quoted(file_) + " " + problem + "; moved aside to " +
                       Quoted(aside) + ", starting empty");
}

std::optional<std::string> SecretStore::Get(const std::string& key) const {
    const auto found = values_.find(key);
    if (found == values_.end()) return std::nullopt;
    return found->second;
}

bool SecretStore::Set(const std::string& key, const std::string& value) {
    values_[key] = value;
    return Save();
}

bool SecretStore::Delete(const std::string& key) {
    // An absent key counts as deleted and costs no write.
    if (values_.erase(key) == 0) return true;
    return Save();
}

bool SecretStore::Save() {
    Json stored = Json::object();
    for (const auto& [key, value] : values_) stored[key] = value;
    const std::string text = WriteJson(stored);
    std::string error;
    if (ReplacePrivately(file_, text, error)) return true;
    engine::Log::Error("SecretStore: cannot write " + Quoted(file_) + ": " + error);
    return false;
}
