#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace server {

// The SQLite file of the server's store as it is found on disk, looked at before any
// connection uses it. A new store is made only where no file is: it is built under a temporary
// name beside it and linked into place, so a crash never leaves half a store and a store made
// meanwhile by another process is kept. A file that is there must be a regular file (a link is
// not followed), writable, not empty, pass SQLite's quick check and be the server's own (marked
// as such, or holding the tables every store has had and no others); then it is made readable
// by its owner only, through its descriptor. Anything else is refused and left as it was.
class SqliteStoreFile {
public:
    // Builds a store's tables in the (new, empty) file given.
    using BuildTables = std::function<void(const std::filesystem::path&)>;

    // Why `file` cannot be the store, or none when it can (made now if it was missing).
    // `buildTables` also names the tables a store has (built once in memory).
    static std::optional<std::string> Prepare(const std::filesystem::path& file,
                                              const BuildTables& buildTables);

    // Marks a file as the server's store (SQLite's application id).
    static constexpr int kApplicationId = 0x47494e53;  // "GINS"
};

}  // namespace server
