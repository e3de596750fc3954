/*
 * Makes the data folder, opens the lock file in it and asks for an exclusive lock without waiting;
 * the open descriptor is the lock, and the destructor gives it up by closing it.
 */
#include "app/DataFolderLock.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>

DataFolderLock::~DataFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

std::optional<std::string> DataFolderLock::Take(const std::filesystem::path& folder) {
    // A second call, even for another folder, keeps the first lock and reports success.
    if (descriptor_ >= 0) return std::nullopt;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "the data folder " + folder.string() + " cannot be made: " + ec.message();
    const std::filesystem::path file = folder / kFileName;
    // O_CLOEXEC keeps programs the game starts from inheriting the descriptor and holding the lock
    // after the game ends.
    const int descriptor =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0600);
    if (descriptor < 0)
        return "the lock file " + file.string() + " cannot be opened: " + strerror(errno);
    // flock belongs to this open file: only closing it (or the end of the process) lets go.
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(descriptor);
        if (error == EWOULDBLOCK)
            return "another game is running on the data folder " + folder.string() +
                   "; close it first";
        return "the lock file " + file.string() + " cannot be locked: " + strerror(error);
    }
    descriptor_ = descriptor;
    return std::nullopt;
}
