#pragma once

#include <filesystem>
#include <optional>
#include <string>

// One data folder, one game: the game holds an exclusive lock on a file of its data folder for
// as long as it runs, so that a second game on the same folder stops before it reads or writes
// anything there (settings, secrets, saved games). The kernel releases the lock when the
// process ends, however it ends.
class DataFolderLock {
public:
    DataFolderLock() = default;
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `folder` (made when missing); why it cannot, or none once held.
    std::optional<std::string> Take(const std::filesystem::path& folder);

    static constexpr const char* kFileName = "gin-rummy.lock";

private:
    int descriptor_ = -1;
};
