/*
 * Checks the path type and two stores of JSON text, one in memory and one in an SQLite file,
 * through the same request interface. A test calls Read or Write, gets back a request that is
 * still pending, polls the store until it is done and then looks at its status, error or text. The
 * SQLite store does its disk work on a worker, so its tests mostly go through Finish, which waits
 * for that worker before it polls. The tests of damaged files prepare the file before a store is
 * made on it, and several compare its bytes before and after the failed requests.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>

#include "services/CloudPath.h"
#include "services/InMemoryCloudJsonDatabase.h"
#include "services/SqliteCloudJsonDatabase.h"
#include "tests/services/TempFolder.h"

namespace {

using Status = CloudRequest::Status;

// The id is handed to Child as it is, so a bad one gives an invalid path rather than stopping
// here. A good one such as "u1" gives "Rummy_Data/u1", the same text that the in-memory tests pass
// to Store and Stored.
CloudPath Path(const std::string& userId) {
    return CloudPath::Root().Child("Rummy_Data").Child(userId);
}

// Polls until the request is handed back, at most `polls` times; returns the polls it took.
int PollUntilDone(ICloudJsonDatabase& db, const CloudRequest& request, int polls = 10) {
    // Counting from 1 makes the result the number of Poll calls made: a request handed back by the
    // second call gives 2.
    for (int i = 1; i <= polls; ++i) {
        db.Poll();
        if (request.IsDone()) return i;
    }
    // No poll count is negative, so -1 can only mean that the request was still pending after the
    // last poll.
    return -1;
}

// The file store's worker is waited for explicitly, then the results come through Poll.
void Finish(SqliteCloudJsonDatabase& db, const CloudRequest& request) {
    // Must come before the polling: PollUntilDone does not sleep, so its ten polls could all be
    // over before the disk work ends.
    db.WaitUntilIdle();
    PollUntilDone(db, request);
    // A failed ASSERT leaves only this helper, and the calling test goes on with its own checks.
    ASSERT_TRUE(request.IsDone());
}

// Runs SQL on a file of its own making, as another program would have.
void MakeSqliteFile(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // EXPECT and not ASSERT, so that the connection is closed after an SQL error too. The message
    // is read from db while it is still open.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The order of a directory listing is unspecified. The callers compare with a list of one name, so
// it does not matter to them, but a caller expecting several names would have to sort first.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// One way for the store's path to hold something that is no store. The name becomes part of the
// test's name, so it may hold only letters, digits and underscores. The reason is a piece of the
// expected error, not the whole text.
struct DamagedStore {
    const char* name;
    std::function<void(const std::filesystem::path&)> make;
    const char* reason;
};

class SqliteDamagedStore : public testing::TestWithParam<DamagedStore> {};

}  // namespace

TEST(CloudPath, KeysAreCheckedSoAUserIdCannotLeaveItsFolder) {
    EXPECT_EQ(Path("u-1_A.b").ToString(), "Rummy_Data/u-1_A.b");
    EXPECT_TRUE(Path("u-1_A.b").IsValid());
    struct Case {
        std::string key;
        const char* reason;
    };
    // Each reason is a part of the expected error. The NUL case needs the explicit length 3:
    // without it the string would end at the NUL and become the good key "a". The last key has 129
    // characters, one past the limit.
    const Case refused[] = {
        {"", "may not be empty"},
        {"..", "\"..\""},
        {"a..b", "\"..\""},
        {"a/b", "'/'"},
        {"/", "'/'"},
        {"a b", "only letters"},
        {"a\\b", "only letters"},
        {"\xC3\xA9", "only letters"},
        {std::string("a\0b", 3), "only letters"},
        {std::string(129, 'a'), "longer than 128"},
    };
    for (const Case& c : refused) {
        const CloudPath path = Path(c.key);
        EXPECT_FALSE(path.IsValid()) << c.key;
        EXPECT_NE(path.error().find(c.reason), std::string::npos) << path.error();
        // A bad key poisons the path for good: no child makes it valid again.
        EXPECT_FALSE(path.Child("x").IsValid());
    }
    // The root alone is not a valid path either, although Path starts from it: validity depends on
    // the children added.
    EXPECT_FALSE(CloudPath::Root().IsValid());
}

TEST(CloudJsonDatabase, RequestsCompleteOnALaterPollNeverInTheCall) {
    InMemoryCloudJsonDatabase db;
    auto write = db.Write(Path("u1"), R"({"a":1})");
    // Queued behind the write and before any poll, yet it must find the written value: requests
    // take effect in the order they were made.
    auto read = db.Read(Path("u1"));
    EXPECT_FALSE(write->IsDone());
    EXPECT_FALSE(read->IsDone());
    // Made before the first poll: the first poll may be in the same frame, so it is the second.
    db.Poll();
    EXPECT_FALSE(read->IsDone());
    db.Poll();
    EXPECT_EQ(write->status(), Status::Written);
    EXPECT_EQ(read->status(), Status::Found);
    EXPECT_EQ(read->json(), R"({"a":1})");
    // A refused request is handed back late as well, never in the call.
    auto refused = db.Read(Path(".."));
    EXPECT_FALSE(refused->IsDone());
    // The count starts at the request, not at the store: the two polls made earlier do not help
    // it, and it is handed back on the second poll after the call.
    EXPECT_EQ(PollUntilDone(db, *refused), 2);
    EXPECT_EQ(refused->status(), Status::Failed);
    EXPECT_NE(refused->error().find("\"..\""), std::string::npos) << refused->error();
}

TEST(CloudJsonDatabase, OnlyJsonIsWrittenAndNullRemoves) {
    InMemoryCloudJsonDatabase db;
    // Store puts the text under the full path directly, with no request to poll for.
    db.Store("Rummy_Data/u1", R"({"keep":true})");
    auto bad = db.Write(Path("u1"), R"({"a":)");
    PollUntilDone(db, *bad);
    EXPECT_EQ(bad->status(), Status::Failed);
    EXPECT_NE(bad->error().find("not JSON"), std::string::npos) << bad->error();
    // The refused write must not have touched the value that was there before it.
    EXPECT_EQ(db.Stored("Rummy_Data/u1"), R"({"keep":true})");

    // The text null is valid JSON but is not kept as a value: the write succeeds as Written, and
    // the read queued after it finds nothing.
    auto remove = db.Write(Path("u1"), "null");
    auto read = db.Read(Path("u1"));
    PollUntilDone(db, *read);
    EXPECT_EQ(remove->status(), Status::Written);
    EXPECT_EQ(read->status(), Status::Absent);
}

TEST(CloudJsonDatabase, DamagedStoredDataIsAFailureNotARecord) {
    // Cut short, and a balance stored twice: taking either would lose the other at the next write.
    for (const char* stored : {R"({"Player_Coins":"2)", R"({"Player_Coins":"900","Player_Coins":"2"})"}) {
        InMemoryCloudJsonDatabase db;
        // Store takes text that Write would refuse, which is how damaged data gets in here.
        db.Store("Rummy_Data/u1", stored);
        auto read = db.Read(Path("u1"));
        PollUntilDone(db, *read);
        EXPECT_EQ(read->status(), Status::Failed) << stored;
        EXPECT_NE(read->error().find("damaged"), std::string::npos) << read->error();
        // A failed read gives out neither the text nor a parsed value, so a caller cannot go on
        // with half a record.
        EXPECT_TRUE(read->json().empty());
        EXPECT_EQ(read->value(), nullptr);
    }
}

TEST(SqliteCloudJsonDatabase, StoresReplacesAndReadsBackAcrossReopening) {
    TempFolder folder;
    // The test does not make the folder "nested", so the store has to create it along with the
    // file.
    const auto file = folder / "nested/cloud.sqlite";
    // Non-ASCII letters, escaped quotes and both kinds of number have to come back byte for byte,
    // not merely as equal JSON.
    const std::string text = R"({"Player_Name":"Zoë \"Z\"","n":[1,2.5]})";
    {
        // The inner scope closes this store before the same file is opened again, so the later
        // read can only be served from the disk.
        SqliteCloudJsonDatabase db(file);
        // Asked before the writes, so it must report Absent even though they are finished by the
        // time its result is polled.
        auto absent = db.Read(Path("u1"));
        auto first = db.Write(Path("u1"), R"({"old":1})");
        auto second = db.Write(Path("u1"), text);
        auto other = db.Write(Path("u2"), R"({"other":2})");
        // Waiting for the last request is enough: the three made before it must be done by then as
        // well.
        Finish(db, *other);
        EXPECT_EQ(absent->status(), Status::Absent);
        EXPECT_EQ(first->status(), Status::Written);
        EXPECT_EQ(second->status(), Status::Written);
    }
    SqliteCloudJsonDatabase reopened(file);
    auto read = reopened.Read(Path("u1"));
    Finish(reopened, *read);
    EXPECT_EQ(read->status(), Status::Found);
    EXPECT_EQ(read->json(), text);
}

TEST(SqliteCloudJsonDatabase, ResultsWaitForALaterPollEvenWhenTheDiskIsDone) {
    TempFolder folder;
    SqliteCloudJsonDatabase db(folder / "cloud.sqlite");
    auto read = db.Read(Path("u1"));
    // With the worker idle, the pending checks that follow cannot pass just because the disk is
    // slow: only the number of polls holds the result back.
    db.WaitUntilIdle();
    EXPECT_FALSE(read->IsDone());  // the worker's result waits for the main thread's poll
    db.Poll();
    EXPECT_FALSE(read->IsDone());
    db.Poll();
    EXPECT_EQ(read->status(), Status::Absent);
}

TEST(SqliteCloudJsonDatabase, ADamagedFileFailsEveryRequestAndIsLeftUntouched) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    {
        SqliteCloudJsonDatabase db(file);
        auto write = db.Write(Path("u1"), R"({"Player_Coins":"900"})");
        Finish(db, *write);
        ASSERT_EQ(write->status(), Status::Written);
    }
    std::string bytes = TempFolder::ReadBytes(file);
    ASSERT_GT(bytes.size(), 100u);
    // The new text is exactly 16 bytes long, like the signature it overwrites, so the file keeps
    // its size and the rest of its content.
    bytes.replace(0, 16, "not a database!!");  // the file's header
    TempFolder::WriteBytes(file, bytes);

    SqliteCloudJsonDatabase db(file);
    auto read = db.Read(Path("u1"));
    auto write = db.Write(Path("u1"), R"({"Player_Coins":"200"})");
    Finish(db, *write);
    EXPECT_EQ(read->status(), Status::Failed);
    EXPECT_NE(read->error().find("not a database"), std::string::npos) << read->error();
    EXPECT_NE(read->error().find(file.string()), std::string::npos) << read->error();
    // Had this write gone through on a fresh database, the 200 would have replaced the 900 still
    // lying in the damaged file.
    EXPECT_EQ(write->status(), Status::Failed);
    EXPECT_EQ(TempFolder::ReadBytes(file), bytes);
}

TEST(SqliteCloudJsonDatabase, AnUnreadableStoreIsAFailureAndUsedAgainOnceReadable) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    std::filesystem::create_directory(file);  // a folder where the file belongs
    SqliteCloudJsonDatabase db(file);
    auto read = db.Read(Path("u1"));
    Finish(db, *read);
    EXPECT_EQ(read->status(), Status::Failed);
    EXPECT_NE(read->error().find("cannot open the cloud store"), std::string::npos)
        << read->error();

    // The same db object is used again: a failed open must not be remembered, and the next request
    // has to try the path anew.
    std::filesystem::remove(file);
    auto again = db.Read(Path("u1"));
    Finish(db, *again);
    EXPECT_EQ(again->status(), Status::Absent);
}

TEST(SqliteCloudJsonDatabase, ABadRowIsAFailure) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    {
        SqliteCloudJsonDatabase db(file);
        auto write = db.Write(Path("u1"), R"({"a":1})");
        Finish(db, *write);
    }
    // Damage the stored text in place, keeping its length: the file stays a database.
    std::string bytes = TempFolder::ReadBytes(file);
    // The search relies on the store keeping the JSON text in the file as it was written.
    const auto at = bytes.find(R"({"a":1})");
    // Stops the test here if the text is not found, since replace with npos as its position would
    // throw.
    ASSERT_NE(at, std::string::npos);
    // Both texts are 7 bytes long and only the closing brace turns into a comma. SQLite records
    // the length of the value in the row, so another length would damage the row itself and not
    // just its JSON.
    bytes.replace(at, 7, R"({"a":1,)");
    TempFolder::WriteBytes(file, bytes);

    SqliteCloudJsonDatabase db(file);
    auto read = db.Read(Path("u1"));
    Finish(db, *read);
    EXPECT_EQ(read->status(), Status::Failed);
    EXPECT_NE(read->error().find("damaged"), std::string::npos) << read->error();
}

TEST(SqliteCloudJsonDatabase, ANewStoreIsMadeWhereNoFileIsAndNothingIsLeftBeside) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    SqliteCloudJsonDatabase db(file);
    auto read = db.Read(Path("u1"));
    Finish(db, *read);
    EXPECT_EQ(read->status(), Status::Absent) << read->error();
    // Checked while the store is still open, so a journal or temporary file left beside it would
    // show up.
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"cloud.sqlite"});
    // A store left at 0 bytes would be refused as empty when next opened, as the EmptyFile case
    // shows.
    EXPECT_GT(std::filesystem::file_size(file), 0u);
}

// Any file that is there and is no store is a failed request, never a new store over it.
TEST_P(SqliteDamagedStore, FailsEveryRequestAndIsLeftAsItWas) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    // Has to run before the store is made, so that the store meets the file as another program
    // left it.
    GetParam().make(file);
    const std::string bytes = TempFolder::ReadBytes(file);

    SqliteCloudJsonDatabase db(file);
    auto read = db.Read(Path("u1"));
    auto write = db.Write(Path("u1"), R"({"Player_Coins":"200"})");
    Finish(db, *write);
    ASSERT_EQ(read->status(), Status::Failed);
    EXPECT_NE(read->error().find(GetParam().reason), std::string::npos) << read->error();
    EXPECT_NE(read->error().find(file.string()), std::string::npos) << read->error();
    EXPECT_EQ(write->status(), Status::Failed);
    EXPECT_EQ(TempFolder::ReadBytes(file), bytes);
    EXPECT_EQ(FileNames(folder.path()), std::vector<std::string>{"cloud.sqlite"});
}

// Each value becomes a test of its own, and the last lambda supplies the end of its name, as in
// Cases/SqliteDamagedStore.FailsEveryRequestAndIsLeftAsItWas/EmptyFile.
INSTANTIATE_TEST_SUITE_P(
    Cases, SqliteDamagedStore,
    testing::Values(
        DamagedStore{"EmptyFile", [](const auto& file) { TempFolder::WriteBytes(file, ""); },
                     "empty (0 bytes)"},
        DamagedStore{"NotSqlite",
                     [](const auto& file) {
                         TempFolder::WriteBytes(file, std::string(4096, 'x') + "\n");
                     },
                     "not a database"},
        DamagedStore{"SqliteWithoutTables",
                     [](const auto& file) { MakeSqliteFile(file, "PRAGMA user_version = 7"); },
                     "without the cloud_json table"},
        DamagedStore{"ForeignSqlite",
                     [](const auto& file) {
                         MakeSqliteFile(file, "CREATE TABLE notes (id INTEGER, body TEXT)");
                     },
                     "without the cloud_json table"},
        DamagedStore{"ForeignTableOfTheSameName",
                     [](const auto& file) {
                         // The table's name is right but its columns are not, so the store may not
                         // go by the name alone.
                         MakeSqliteFile(file, "CREATE TABLE cloud_json (key TEXT, data TEXT)");
                     },
                     "not that of a store"}),
    [](const testing::TestParamInfo<DamagedStore>& info) { return std::string(info.param.name); });

// A link (even to a good store), a FIFO or a folder in the store's place is refused at once:
// not followed, not waited on, not replaced; a link's target is left as it was.
TEST(SqliteCloudJsonDatabase, ASpecialFileInTheStoresPlaceIsRefusedAndLeftAsItIs) {
    struct Case {
        const char* name;
        std::function<void(const TempFolder& folder, const std::filesystem::path& file)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a link to a good store",
         [](const TempFolder& folder, const std::filesystem::path& file) {
             {
                 // Closed at the end of the inner scope, so the good store is complete on disk
                 // before the link to it is made.
                 SqliteCloudJsonDatabase elsewhere(folder / "elsewhere.sqlite");
                 auto write = elsewhere.Write(Path("u1"), R"({"Player_Coins":"5"})");
                 Finish(elsewhere, *write);
             }
             std::filesystem::create_symlink(folder / "elsewhere.sqlite", file);
         },
         "symbolic link"},
        {"a link to itself",
         [](const TempFolder&, const std::filesystem::path& file) {
             // The target is relative and resolved in the link's own folder, so the link leads
             // back to itself and can never be followed to an end.
             std::filesystem::create_symlink(file.filename(), file);
         },
         "symbolic link"},
        {"a FIFO",
         [](const TempFolder&, const std::filesystem::path& file) {
             // Opening a FIFO for reading normally blocks until a writer comes, so a store that
             // opened it before looking at its type could hang.
             ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         },
         "not a regular file"},
        {"a folder",
         [](const TempFolder&, const std::filesystem::path& file) {
             std::filesystem::create_directories(file / "inside");
         },
         "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const auto file = folder / "cloud.sqlite";
        c.make(folder, file);
        // symlink_status describes the link itself, where status would describe what it points to
        // and could not resolve the link to itself.
        const auto type = std::filesystem::symlink_status(file).type();
        const auto target = folder / "elsewhere.sqlite";
        // Only the first case makes a target. For the others the text stays empty and the
        // comparison at the end is skipped.
        const std::string targetBytes =
            std::filesystem::exists(target) ? TempFolder::ReadBytes(target) : "";

        SqliteCloudJsonDatabase db(file);
        auto read = db.Read(Path("u1"));
        auto write = db.Write(Path("u1"), R"({"Player_Coins":"200"})");
        Finish(db, *write);
        ASSERT_TRUE(read->IsDone());
        EXPECT_EQ(read->status(), Status::Failed);
        EXPECT_NE(read->error().find(c.reason), std::string::npos) << read->error();
        EXPECT_EQ(write->status(), Status::Failed);
        EXPECT_EQ(std::filesystem::symlink_status(file).type(), type);
        if (!targetBytes.empty()) {
            EXPECT_EQ(TempFolder::ReadBytes(target), targetBytes);
        }
    }
}

TEST(SqliteCloudJsonDatabase, RowsThatAreNoValueAreFailures) {
    TempFolder folder;
    const auto file = folder / "cloud.sqlite";
    // The store's own table, filled by another program without its checks.
    const std::string tooLong =
        "'[" + std::string(ICloudJsonDatabase::kMaxValueBytes, ' ') + "]'";
    // The json column has no declared type, so SQLite keeps 12 as an integer; a TEXT column would
    // turn it into '12'. The long value is brackets around 1048576 spaces, 1048578 bytes of valid
    // JSON, so only its size can be the reason to refuse it. The outer quotes belong to the SQL.
    MakeSqliteFile(file, ("CREATE TABLE cloud_json (path TEXT PRIMARY KEY, json);"
                          "INSERT INTO cloud_json VALUES ('Rummy_Data/number', 12);"
                          "INSERT INTO cloud_json VALUES ('Rummy_Data/long', " +
                          tooLong + ");")
                             .c_str());
    SqliteCloudJsonDatabase db(file);
    auto number = db.Read(Path("number"));
    auto tooLarge = db.Read(Path("long"));
    Finish(db, *tooLarge);
    EXPECT_EQ(number->status(), Status::Failed);
    EXPECT_NE(number->error().find("it is not text"), std::string::npos) << number->error();
    EXPECT_EQ(tooLarge->status(), Status::Failed);
    EXPECT_NE(tooLarge->error().find("over the 1048576 bytes"), std::string::npos)
        << tooLarge->error();
}

TEST(CloudJsonDatabase, ValuesBeyondTheLimitAreNotWrittenOrRead) {
    InMemoryCloudJsonDatabase db;
    // An empty array padded with spaces: it parses, and at 1048576 + 2 bytes it is over the limit,
    // so the error cannot come from the JSON check.
    const std::string tooLong = "[" + std::string(ICloudJsonDatabase::kMaxValueBytes, ' ') + "]";
    db.Store("Rummy_Data/planted", tooLong);
    auto write = db.Write(Path("u1"), tooLong);
    auto read = db.Read(Path("planted"));
    PollUntilDone(db, *read);
    EXPECT_EQ(write->status(), Status::Failed);
    EXPECT_NE(write->error().find("over the 1048576 bytes"), std::string::npos) << write->error();
    // The refused write leaves no entry at all, not even a shortened one.
    EXPECT_FALSE(db.Stored("Rummy_Data/u1").has_value());
    EXPECT_EQ(read->status(), Status::Failed);
    EXPECT_NE(read->error().find("over the 1048576 bytes"), std::string::npos) << read->error();
}

TEST(CloudJsonDatabase, AFoundValueComesParsed) {
    InMemoryCloudJsonDatabase db;
    db.Store("Rummy_Data/u1", R"({"b":[1,2.5],"a":"x"})");
    auto read = db.Read(Path("u1"));
    PollUntilDone(db, *read);
    // Ends the test on a null value, which the next line would otherwise dereference.
    ASSERT_NE(read->value(), nullptr);
    // The keys come out as b, then a, as they were stored and not sorted, and 1 does not turn into
    // 1.0.
    EXPECT_EQ(WriteJson(*read->value()), R"({"b":[1,2.5],"a":"x"})");
}
