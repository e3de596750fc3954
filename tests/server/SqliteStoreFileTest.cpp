// The server's SQLite file as it is found on disk: a new store only where no file is; a file
// that cannot be the store is refused with the reason and left byte for byte as it was.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "server/SqliteServerStore.h"
#include "server/SqliteStoreFile.h"
#include "server/StoreError.h"

namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary mode for comparisons before and after a step. A file that cannot
// be opened gives an empty string, not an error.
std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void Write(const fs::path& file, const std::string& bytes) {
    // Creates the file or replaces its content. The temporary stream is closed at the end of the
    // statement, so the bytes are written before the caller goes on.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs the statements on the file, creating a database where there is none. A failed ASSERT
// returns from this helper only; the calling test records the failure and continues.
void Sql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Gives the application id from the SQLite header: 0 for a database that was never marked, -1 when
// the file cannot be opened or read. It opens read-only, so asking neither creates nor marks a
// file.
int ApplicationId(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    int id = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        id = sqlite3_column_int(statement, 0);
    // Both calls accept null, so they are right after a failure at any step of the condition
    // above.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return id;
}

// Permission bits without the file type. lstat looks at the path itself, so a symbolic link would
// give its own mode and not that of its target; a failed call leaves the zeroed struct and gives
// 0.
mode_t Mode(const fs::path& file) {
    struct stat info {};
    ::lstat(file.c_str(), &info);
    return info.st_mode & 07777;
}

// The tables of a store before the server marked its files: what an older game left.
const char* const kUnmarkedStoreTables =
    "CREATE TABLE merchant_tokens (digest TEXT);"
    "CREATE TABLE payin_orders (id TEXT);"
    "CREATE TABLE auth_accounts (user_id TEXT);"
    "CREATE TABLE auth_tokens (digest TEXT);"
    "CREATE TABLE auth_email_links (digest TEXT);"
    "CREATE TABLE auth_phone_codes (id_digest TEXT);"
    "CREATE TABLE auth_throttles (key TEXT);";

// Gives each test an empty folder and a path in it where nothing exists yet; the test decides what
// is put there.
class SqliteStoreFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running at the same time
        // out of each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("gin-store-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run with the same process id and test may have left.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        file_ = folder_ / "gin-server.sqlite";
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::optional<std::string> Prepare() const {
        // An empty optional means that the file is ready for use; otherwise the text says why it
        // was refused.
        return server::SqliteServerStore::PrepareFile(file_);
    }
    // Files of a store built aside that are still in the folder.
    int BuiltAside() const {
        int count = 0;
        // The comparison gives a bool, which adds 1 for a name containing the marker and 0 for any
        // other.
        for (const auto& entry : fs::directory_iterator(folder_))
            count += entry.path().filename().string().find(".new-") != std::string::npos;
        return count;
    }

    fs::path folder_;
    fs::path file_;
};

TEST_F(SqliteStoreFileTest, ANewStoreIsMadeOnlyWhereNoFileIsMarkedAndForItsOwnerOnly) {
    // With no file at the path, PrepareFile creates the store, marks it with the application id
    // and leaves it readable and writable by its owner alone.
    ASSERT_EQ(Prepare(), std::nullopt);
    ASSERT_TRUE(fs::is_regular_file(file_));
    EXPECT_EQ(ApplicationId(file_), server::SqliteStoreFile::kApplicationId);
    EXPECT_EQ(Mode(file_), 0600);
    EXPECT_EQ(BuiltAside(), 0) << "the store built aside is gone";
    // Opened again, it is the same store and is used as it is.
    { server::SqliteServerStore store(file_, 1); }
    // The second call meets an existing, marked store, which has been opened in between, and must
    // accept it.
    EXPECT_EQ(Prepare(), std::nullopt);
}

TEST_F(SqliteStoreFileTest, AFileThatCannotBeTheStoreIsRefusedAndLeftAsItWas) {
    std::string store;
    {
        // A genuine store supplies the bytes for the truncated and read-only cases, so that these
        // differ from a good store in one respect only.
        const fs::path real = folder_ / "real.sqlite";
        ASSERT_EQ(server::SqliteServerStore::PrepareFile(real), std::nullopt);
        store = Bytes(real);
        fs::remove(real);
    }
    // Half of more than 4096 bytes is at least 2048, so the truncated copy still has the complete
    // 100-byte SQLite header. It is therefore recognised as a database and reported as damaged,
    // not as something else.
    ASSERT_GT(store.size(), 4096u);
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    // Each case pairs a way to make the file with a piece of the expected reason. The empty file
    // matters because SQLite itself takes a zero-length file for a new database, whereas the
    // server must refuse it and create a store only where no file exists.
    const Case cases[] = {
        {"empty", [](const fs::path& f) { Write(f, ""); }, "it is empty (0 bytes)"},
        {"random bytes", [](const fs::path& f) { Write(f, std::string(5000, '\x5a')); },
         "not an SQLite store"},
        {"truncated", [&](const fs::path& f) { Write(f, store.substr(0, store.size() / 2)); },
         "damaged"},
        {"foreign SQLite file",
         [](const fs::path& f) {
             Sql(f, "CREATE TABLE notes (line TEXT); INSERT INTO notes VALUES ('x')");
         },
         "another program's SQLite file (it has a table \"notes\""},
        {"another program's marked file",
         [](const fs::path& f) { Sql(f, "PRAGMA application_id = 7; CREATE TABLE t (a)"); },
         "application id 7"},
        {"SQLite file without tables", [](const fs::path& f) { Sql(f, "PRAGMA user_version = 3"); },
         "it has no tables at all"},
        {"store without its records", [](const fs::path& f) { Sql(f, kUnmarkedStoreTables); },
         "lacks the store's table \"cloud_records\""},
        {"read-only store",
         [&](const fs::path& f) {
             Write(f, store);
             ::chmod(f.c_str(), 0444);
         },
         "it is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file needs write permission on the folder, not on the file, so this also
        // works after a read-only case.
        fs::remove(file_);
        c.make(file_);
        // Content and mode are taken before the first call, so that a repair, a mark or a chmod
        // made during the refusal would show.
        const std::string before = Bytes(file_);
        const mode_t mode = Mode(file_);
        const std::optional<std::string> problem = Prepare();
        ASSERT_TRUE(problem.has_value());
        EXPECT_NE(problem->find(c.reason), std::string::npos) << *problem;
        EXPECT_EQ(Bytes(file_), before);
        EXPECT_EQ(Mode(file_), mode);
        // The constructor has to refuse the file by itself too, for a caller that did not ask
        // PrepareFile first, and again without changing its bytes.
        EXPECT_THROW(server::SqliteServerStore(file_, 1), server::StoreError);
        EXPECT_EQ(Bytes(file_), before);
    }
}

TEST_F(SqliteStoreFileTest, ALinkAFolderOrAPipeInItsPlaceIsRefusedAndNotFollowed) {
    const fs::path target = folder_ / "elsewhere.sqlite";
    // The link points to a perfectly good store, so the refusal can only be due to the link. Its
    // mode is then set to 0644, since a new store has 0600 and a chmod through the link would go
    // unnoticed.
    ASSERT_EQ(server::SqliteServerStore::PrepareFile(target), std::nullopt);
    ::chmod(target.c_str(), 0644);
    const std::string targetBytes = Bytes(target);
    fs::create_symlink(target, file_);
    std::optional<std::string> problem = Prepare();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("symbolic link"), std::string::npos) << *problem;
    EXPECT_EQ(Mode(target), 0644) << "the link was followed to chmod its target";
    EXPECT_EQ(Bytes(target), targetBytes);
    // Removes the link and not its target, which frees the path for the folder.
    fs::remove(file_);

    fs::create_directory(file_);
    problem = Prepare();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("not a regular file"), std::string::npos) << *problem;
    fs::remove(file_);

    // A pipe would block a reader that opened it: it is refused without waiting.
    ASSERT_EQ(::mkfifo(file_.c_str(), 0600), 0);
    // If preparing the file opened the pipe for reading, this call would wait for a writer that
    // never comes.
    problem = Prepare();
    ASSERT_TRUE(problem.has_value());
    EXPECT_NE(problem->find("not a regular file"), std::string::npos) << *problem;
}

// gin-server as a program: a database it cannot use stops it with status 1 and the reason.
TEST_F(SqliteStoreFileTest, GinServerStopsWithStatusOneOnADamagedOrReadOnlyDatabase) {
    const fs::path aside = folder_ / "store.sqlite";
    ASSERT_EQ(server::SqliteServerStore::PrepareFile(aside), std::nullopt);
    const std::string store = Bytes(aside);
    struct Case {
        const char* name;
        std::string bytes;
        mode_t mode;
        const char* reason;
    };
    const Case cases[] = {
        {"damaged", store.substr(0, store.size() / 2), 0600, "damaged"},
        {"read-only", store, 0444, "it is read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(file_);
        // The content is written before the mode is set, because a file with mode 0444 could not
        // be opened for writing by an ordinary user.
        Write(file_, c.bytes);
        ::chmod(file_.c_str(), c.mode);
        // `timeout` ends a server that wrongly accepts the file and keeps running, and its own
        // status is then not 1. Port 0 asks for a free port, the quotes protect the path, and
        // standard error is joined because popen reads standard output only.
        const std::string command = std::string("timeout 20 ") + GIN_SERVER_PATH +
                                    " --listen 127.0.0.1:0 --db '" + file_.string() + "' 2>&1";
        FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string output;
        std::array<char, 512> buffer{};
        size_t read = 0;
        // Reads to the end of the output before pclose, so that the program can finish writing and
        // is not cut off by a closed pipe.
        while ((read = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            output.append(buffer.data(), read);
        const int status = ::pclose(pipe);
        // pclose gives a wait status, not an exit code: it must be a normal exit first, and only
        // then is the code compared.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << output;
        EXPECT_NE(output.find("gin-server: the store " + file_.string() + " cannot be used: "),
                  std::string::npos)
            << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << output;
        EXPECT_EQ(Bytes(file_), c.bytes);
    }
}

TEST_F(SqliteStoreFileTest, AStoreOfAnOlderGameIsKeptAndMarked) {
    // These are the tables that an earlier case had refused, now with `cloud_records` added. That
    // table makes the difference between a damaged store and an older one worth keeping.
    Sql(file_,
        std::string(kUnmarkedStoreTables) +
            "CREATE TABLE cloud_records (path TEXT PRIMARY KEY NOT NULL, owner_id TEXT NOT "
            "NULL, json TEXT NOT NULL);"
            "INSERT INTO cloud_records VALUES ('Rummy_Data/u1', 'u1', '{\"coins\":\"900\"}')");
    // Confirms the starting point: the file has no mark, so the id found afterwards was set by
    // PrepareFile.
    ASSERT_EQ(ApplicationId(file_), 0);
    ASSERT_EQ(Prepare(), std::nullopt);
    EXPECT_EQ(ApplicationId(file_), server::SqliteStoreFile::kApplicationId);
    // SQLite keeps text unencoded in its pages, so the record can be found by searching the raw
    // file.
    EXPECT_NE(Bytes(file_).find("{\"coins\":\"900\"}"), std::string::npos) << "the record is kept";
}

}  // namespace
