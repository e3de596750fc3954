// The private store of the tokens as the disk may leave it: a file that is a link, a folder, a
// pipe, a device or too large is not followed, read or waited on: it is moved aside with one
// log line and the store starts empty (the player is simply signed out).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "services/SecretStore.h"
#include "tests/services/TempFolder.h"

namespace fs = std::filesystem;

TEST(SecretStoreFileTest, AFileThatIsNoPlainSmallFileIsMovedAsideNotFollowedOrRead) {
    TempFolder folder;
    const fs::path file = folder.path() / "secrets.json";
    const fs::path other = folder.path() / "unrelated.txt";
    std::ofstream(other) << "{\"a\":\"b\"}";
    ::chmod(other.c_str(), 0664);
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"link", [&] { fs::create_symlink(other, file); }, "is a symbolic link"},
        {"folder", [&] { fs::create_directory(file); }, "is not a regular file"},
        {"pipe", [&] { ::mkfifo(file.c_str(), 0600); }, "is not a regular file"},
        {"too large",
         [&] { std::ofstream(file) << "{\"k\":\"" << std::string(100000, 'x') << "\"}"; },
         "is larger than 65536 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        fs::remove_all(file.string() + ".damaged");
        c.make();
        const engine::LogCapture log;
        const SecretStore store(file);
        EXPECT_EQ(store.Get("k"), std::nullopt);
        EXPECT_EQ(log.Count(c.reason), 1);
        EXPECT_EQ(log.Count("SecretStore"), 1) << "one line";
        EXPECT_FALSE(fs::exists(fs::symlink_status(file)));
        EXPECT_TRUE(fs::exists(fs::symlink_status(file.string() + ".damaged")));
        EXPECT_EQ(fs::status(other).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                      fs::perms::group_write | fs::perms::others_read)
            << "a linked file is not chmodded";
    }
}
