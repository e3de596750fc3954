/*
 * Checks the settings store on disk, mostly by writing through one Settings and reading the same
 * path through another. A setter saves by itself, so a second store sees the change while the
 * first still lives; a store that is held, because its file could not be read, waits for an
 * explicit Save. A damaged or special file is instead moved to its DamagedCopy and written anew
 * during the load, with errors that the tests read from a LogCapture. Each fixture test works in a
 * temporary folder of its own, removed at the end.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Log.h"
#include "engine/Settings.h"
#include "tests/support/ScopedEnv.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

namespace {

// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string rather than an error.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// The temporary stream closes at the end of the statement, so the text is in the file before the
// caller goes on. It makes no folders, which is why tests create the parent folder first.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters in place, so the pattern has to be
        // a writable string and holds the real path afterwards.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gin-settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The nested folder does not exist yet, so a test that starts by setting a value also
        // shows that the store creates it.
        file_ = folder_ / "nested" / "settings.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// Sets one environment variable for a test and puts the old value back afterwards.

}  // namespace

TEST_F(SettingsTest, ValuesOfEveryTypeSurviveAReopen) {
    {
        Settings settings(file_);
        settings.SetInt("Accept", 1);
        // The smallest int, written as a subtraction because 2147483648 does not fit an int and
        // its negation would have a wider type.
        settings.SetInt("negative", -2147483647 - 1);
        settings.SetFloat("userBalanceKey", 1234.56f);
        // 0.1 has no exact binary form, so the stored text needs enough digits to give back the
        // very same float.
        settings.SetFloat("tiny", 0.1f);
        settings.SetString("name", "Ann");
    }
    Settings reopened(file_);
    EXPECT_EQ(reopened.GetInt("Accept"), 1);
    EXPECT_EQ(reopened.GetInt("negative"), -2147483647 - 1);
    EXPECT_EQ(reopened.GetFloat("userBalanceKey"), 1234.56f);  // exact, not approximately
    EXPECT_EQ(reopened.GetFloat("tiny"), 0.1f);
    EXPECT_EQ(reopened.GetString("name"), "Ann");
    EXPECT_FALSE(reopened.held());
}

TEST_F(SettingsTest, KeysAndValuesWithAnyCharactersRoundTrip) {
    // Several of these hold the format's own marks: the tab between fields, the line break after
    // an entry and the backslash of an escape. A backslash followed by the letter n has to come
    // back as two characters, not as a line break.
    const std::string awkward[] = {"",          "a=b",         "tab\there",    "line\nbreak",
                                   "cr\r\n",    "back\\slash", "\\n literal",  "trailing\\",
                                   "ünïcödé ✓", "  spaces  ",  "i\tkey\tvalue"};
    {
        Settings settings(file_);
        for (const auto& text : awkward) settings.SetString("k:" + text, "v:" + text);
    }
    Settings reopened(file_);
    for (const auto& text : awkward) EXPECT_EQ(reopened.GetString("k:" + text), "v:" + text);
}

TEST_F(SettingsTest, AbsentKeysAndOtherTypesGiveTheDefault) {
    LogCapture log;
    Settings settings(file_);
    settings.SetString("text", "12");
    settings.SetInt("number", 12);
    EXPECT_EQ(settings.GetInt("Accept"), 0);
    EXPECT_EQ(settings.GetInt("Accept", 7), 7);
    // Types are not converted into each other: the text "12" is no whole number, and the whole
    // number 12 is no float, so the caller's default comes back.
    EXPECT_EQ(settings.GetInt("text", -1), -1);
    EXPECT_EQ(settings.GetFloat("number", 2.5f), 2.5f);
    EXPECT_EQ(settings.GetString("number", "none"), "none");
    EXPECT_TRUE(settings.HasKey("text"));
    EXPECT_FALSE(settings.HasKey("missing"));
}

TEST_F(SettingsTest, DeletionsAreStoredToo) {
    {
        Settings settings(file_);
        settings.SetInt("a", 1);
        settings.SetInt("b", 2);
        settings.SetInt("c", 3);
        settings.DeleteKey("b");
    }
    {
        Settings reopened(file_);
        EXPECT_TRUE(reopened.HasKey("a"));
        EXPECT_FALSE(reopened.HasKey("b"));
        // No explicit save follows, so the deletion has to reach the file by itself before the
        // next store opens it.
        reopened.DeleteAll();
    }
    Settings cleared(file_);
    EXPECT_FALSE(cleared.HasKey("a"));
    EXPECT_FALSE(cleared.HasKey("c"));
}

TEST_F(SettingsTest, ASaveLeavesNoTemporaryFileBehind) {
    Settings settings(file_);
    settings.SetInt("Accept", 1);
    ASSERT_TRUE(settings.Save());
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(file_.parent_path()))
        ++files;
    EXPECT_EQ(files, 1);
}

// A file as an older game, another editor or a failing disk may have left it.
struct DamagedFile {
    // Becomes part of the test's name, where gtest accepts letters, digits and underscores but no
    // spaces.
    const char* name;
    std::string text;
    std::vector<std::string> kept;     // keys whose values are read all the same
    std::vector<std::string> refused;  // texts the log must name, one error line each
};

// gtest finds this overload by the argument's type and prints the case's name instead of the bytes
// of the struct.
void PrintTo(const DamagedFile& file, std::ostream* out) {
    *out << file.name;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through the
// interface alone; TestWithParam would add a second Test base.
class SettingsDamagedFileTest : public SettingsTest,
                                public ::testing::WithParamInterface<DamagedFile> {};

const std::string kHeader = "gin-rummy settings 1\n";

// An entry is a type letter (i whole number, f float, s text), the key and the value, separated by
// tabs. A bad entry costs just itself: in NumberOutOfRange 99999999999 exceeds the int limit of
// 2147483647, yet Accept on the next line is kept. A wrong or absent header does not stop the
// entries after it from being read either.
INSTANTIATE_TEST_SUITE_P(
    Files, SettingsDamagedFileTest,
    ::testing::Values(
        DamagedFile{"Empty", "", {}, {"empty"}},
        DamagedFile{"OtherHeader", "gin-rummy settings 2\ni\tAccept\t1\n", {"Accept"}, {"header"}},
        DamagedFile{"NoHeader", "i\tAccept\t1\ns\tname\tAnn\n", {"Accept", "name"}, {"header"}},
        DamagedFile{"NotSettingsAtAll", "not settings at all\n", {}, {"header"}},
        DamagedFile{"NumberWithJunk", kHeader + "i\tAccept\t1x\ns\tname\tAnn\n", {"name"},
                    {"\"Accept\": \"1x\""}},
        DamagedFile{"NumberOutOfRange", kHeader + "i\tcoins\t99999999999\ni\tAccept\t1\n",
                    {"Accept"}, {"\"coins\": \"99999999999\""}},
        DamagedFile{"NotANumber", kHeader + "f\tAccept\tnan\nf\tbalance\tinf\ni\tAccept2\t1\n",
                    {"Accept2"}, {"\"Accept\": \"nan\"", "\"balance\": \"inf\""}},
        DamagedFile{"BadEscape", kHeader + "s\tkey\tbad \\q escape\ni\tAccept\t1\n", {"Accept"},
                    {"\"key\""}},
        DamagedFile{"UnknownType", kHeader + "z\tkey\tvalue\ni\tAccept\t1\n", {"Accept"},
                    {"\"z\""}},
        DamagedFile{"ValueMissing", kHeader + "i\tAccept\ni\tother\t1\n", {"other"},
                    {"line 2"}},
        DamagedFile{"ControlCharactersInAKey", kHeader + "i\tforged\x1b[2J\tx\ni\tAccept\t1\n",
                    {"Accept"}, {"\"forged\\x1B[2J\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(SettingsDamagedFileTest, IsReportedOnceAndWrittenAnewWithTheValuesThatCouldBeRead) {
    const DamagedFile& damaged = GetParam();
    std::filesystem::create_directories(file_.parent_path());
    WriteFile(file_, damaged.text);
    LogCapture log;
    Settings settings(file_);
    // The load happens in the constructor, so the capture has to exist before the store.
    // NotANumber refuses two texts and gives three errors, one for each and one for the file;
    // BadEscape refuses one, and a single error covers both the line and the file.
    const auto errors = log.Texts(LogLevel::Error);
    // One line about the file, and before it one for each damaged line when there are several.
    ASSERT_EQ(errors.size(), damaged.refused.size() == 1 ? 1u : damaged.refused.size() + 1);
    EXPECT_NE(errors.back().find(file_.string()), std::string::npos) << errors.back();
    for (const std::string& text : damaged.refused)
        EXPECT_EQ(log.Count(text), 1) << text << " in " << ::testing::PrintToString(errors);
    for (const std::string& key : damaged.kept) EXPECT_TRUE(settings.HasKey(key)) << key;
    // Damage does not hold the store back: the original is kept aside, so later setters may write
    // the file.
    EXPECT_FALSE(settings.held());
    for (const std::string& line : errors)
        EXPECT_EQ(line.find('\x1b'), std::string::npos) << "outside text is escaped";

    // Written anew at once, the original kept beside it.
    EXPECT_EQ(ReadFile(Settings::DamagedCopy(file_)), damaged.text);
    // Cleared so that the reopening is judged by its own errors; a file already written anew must
    // not be reported a second time.
    log.Clear();
    {
        Settings reopened(file_);
        // The index in the message is evaluated only when the expectation fails, and then there is
        // at least one text.
        EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << log.Texts(LogLevel::Error)[0];
        for (const std::string& key : damaged.kept) EXPECT_TRUE(reopened.HasKey(key)) << key;
    }
    // What the player settles afterwards stays: the terms are not asked for again.
    settings.SetInt("Accept", 1);
    EXPECT_EQ(Settings(file_).GetInt("Accept"), 1);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(SettingsTest, LineEndsOfAnyEditorAndBlankLinesAreReadSilently) {
    std::filesystem::create_directories(file_.parent_path());
    // The second text ends without a line break, and its last entry must count all the same.
    for (const std::string text : {"gin-rummy settings 1\r\ni\tAccept\t1\r\ns\tname\tAnn\r\n",
                                   "gin-rummy settings 1\n\ni\tAccept\t1\n\n\ns\tname\tAnn",
                                   "gin-rummy settings 1\r\n\r\ni\tAccept\t1\ns\tname\tAnn\n"}) {
        SCOPED_TRACE(text);
        WriteFile(file_, text);
        LogCapture log;
        Settings settings(file_);
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(settings.GetInt("Accept"), 1);
        EXPECT_EQ(settings.GetString("name"), "Ann");
    }
}

TEST_F(SettingsTest, ManyDamagedLinesAreCountedRatherThanEachLogged) {
    std::filesystem::create_directories(file_.parent_path());
    std::string text = kHeader + "i\tAccept\t1\n";
    for (int i = 0; i < 50; ++i) text += "garbage line " + std::to_string(i) + "\n";
    WriteFile(file_, text);
    LogCapture log;
    Settings settings(file_);
    // The 50 bad lines share at most 12 errors, among them the note that there are more and the
    // line with the full count, so a ruined file cannot flood the log.
    EXPECT_LE(log.Texts(LogLevel::Error).size(), 12u);
    EXPECT_TRUE(log.Contains("more damaged lines"));
    EXPECT_TRUE(log.Contains("50 lines are damaged"));
    EXPECT_EQ(settings.GetInt("Accept"), 1);
}

TEST_F(SettingsTest, AValueOfAnotherTypeIsReportedOnceAndGivesTheDefault) {
    std::filesystem::create_directories(file_.parent_path());
    WriteFile(file_, kHeader + "s\tAccept\t1\n");
    Settings settings(file_);
    // Begins after the load, so the counts below come from the getters and setters alone.
    LogCapture log;
    EXPECT_EQ(settings.GetInt("Accept", 0), 0);
    EXPECT_EQ(settings.GetInt("Accept", 0), 0);
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("\"Accept\" holds text, not a whole number"));
    // Setting a value replaces its type too: the whole-number read now succeeds, and reading the
    // key as text becomes the mismatch.
    settings.SetInt("Accept", 1);
    EXPECT_EQ(settings.GetInt("Accept", 0), 1);
    EXPECT_EQ(settings.GetString("Accept", "none"), "none");
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 2u);  // the new value is reported anew
}

// Reads a store on `file` on another thread, so that a read that blocks fails the test instead
// of hanging it; `unblock` frees such a read.
std::optional<size_t> ErrorsOfALoadWithin(const std::filesystem::path& file,
                                          const std::function<void()>& unblock) {
    // The caller's capture receives these lines as well, since the tests look there for the
    // reason. Both have to catch what another thread logs.
    LogCapture log;
    // The async policy forces a real thread; a deferred load would not run until it was waited
    // for, and the time limit would mean nothing.
    auto load = std::async(std::launch::async, [&file] { Settings settings(file); });
    if (load.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // The blocked read has to be freed before the wait, or the wait would hang as well. The
        // empty result then differs from any error count.
        unblock();
        load.wait();
        return std::nullopt;
    }
    return log.Texts(LogLevel::Error).size();
}

TEST_F(SettingsTest, SpecialFilesAreRefusedAtOnceAndReplaced) {
    std::filesystem::create_directories(file_.parent_path());
    const std::string fifo = file_.string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening the FIFO for writing releases a reader stuck in its open, and closing it again gives
    // that reader the end of the file. With O_NONBLOCK the open fails at once when there is no
    // reader, instead of blocking in turn.
    const auto openWriter = [&fifo] { ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)); };
    LogCapture log;
    EXPECT_EQ(ErrorsOfALoadWithin(file_, openWriter), std::optional<size_t>(1))
        << "a FIFO must not block the game";
    EXPECT_TRUE(log.Contains("it is a FIFO"));
    EXPECT_TRUE(std::filesystem::is_regular_file(file_));
    EXPECT_TRUE(std::filesystem::is_fifo(Settings::DamagedCopy(file_)));

    struct Case {
        const char* name;
        // Puts the special file at file_, which the loop has emptied beforehand.
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        // A link is refused whatever it points at; the link itself is moved aside.
        {"a link to /dev/zero", [&] { std::filesystem::create_symlink("/dev/zero", file_); },
         "it is a symbolic link"},
        {"a link to a good settings file",
         [&] {
             WriteFile(folder_ / "elsewhere.txt", kHeader + "i\tAccept\t1\n");
             std::filesystem::create_symlink(folder_ / "elsewhere.txt", file_);
         },
         "it is a symbolic link"},
        {"a link to itself", [&] { std::filesystem::create_symlink(file_.filename(), file_); },
         "it is a symbolic link"},
        {"a socket",
         [&] {
             // It is bind that creates the socket's entry in the folder, and the entry stays there
             // after the descriptor is closed.
             const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // The path has to fit sun_path, a fixed array of 108 bytes on Linux; snprintf cuts a
             // longer one instead of writing past its end.
             std::snprintf(address.sun_path, sizeof address.sun_path, "%s", file_.c_str());
             ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0)
                 << file_;
             ::close(listener);
         },
         "it is a socket"},
        {"a folder", [&] { std::filesystem::create_directories(file_ / "inside"); },
         "it is a folder"},
        {"a huge file",
         [&] {
             WriteFile(file_, kHeader);
             // 3 GiB, far over the limit, without filling the disk. The shift is done in uintmax_t
             // because 3 << 30 overflows an int.
             std::filesystem::resize_file(file_, std::uintmax_t{3} << 30);  // sparse
         },
         "larger than 4 MiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous round left a regular file here, and creating a link or binding a socket
        // fails on an existing name. For a link, remove_all takes away the link and not what it
        // points at.
        std::filesystem::remove_all(file_);
        std::filesystem::remove_all(Settings::DamagedCopy(file_));
        c.make();
        log.Clear();
        EXPECT_EQ(ErrorsOfALoadWithin(file_, [] {}), std::optional<size_t>(1));
        EXPECT_TRUE(log.Contains(c.reason)) << ::testing::PrintToString(log.Texts(LogLevel::Error));
        EXPECT_TRUE(std::filesystem::is_regular_file(file_));
        // A header like kHeader is 21 bytes, so a size under 100 shows that nothing of the old
        // content was carried over.
        EXPECT_LT(std::filesystem::file_size(file_), 100u);
        // symlink_status looks at the entry itself, so a link that was moved aside counts whatever
        // its target is.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(Settings::DamagedCopy(file_))));
    }
    // What the link pointed at was neither read nor changed.
    EXPECT_EQ(ReadFile(folder_ / "elsewhere.txt"), kHeader + "i\tAccept\t1\n");
    EXPECT_EQ(Settings(file_).GetInt("Accept", 0), 0);
}

// The next descriptor the process opens fails with EMFILE while it lives: a read that fails for
// a passing reason, whoever runs the test (root reads a file of mode 0000).
class NoFreeDescriptor {
public:
    // Lowers the process's own descriptor limit to the point where the next open fails.
    // Descriptors already open keep working.
    NoFreeDescriptor() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // dup returns the lowest free number, so every number below it is taken.
        const int next = ::dup(0);
        ::close(next);
        rlimit lowered = saved_;
        // The limit is one more than the highest number allowed: if 0 to 5 are open, next is 6,
        // and a limit of 6 leaves no number free. Only the soft limit changes, so the destructor
        // may raise it again without special rights.
        lowered.rlim_cur = static_cast<rlim_t>(next);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

TEST_F(SettingsTest, AFileThatCannotBeReadIsKeptUntilAnExplicitSave) {
    std::filesystem::create_directories(file_.parent_path());
    WriteFile(file_, kHeader + "i\tMusic\t0\n");
    LogCapture log;
    // Optional, so that the store can be built inside the block below and outlive it.
    std::optional<Settings> settings;
    {
        // Covers the load alone; the later reads and the Save need a free descriptor themselves.
        NoFreeDescriptor full;
        settings.emplace(file_);
    }
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("cannot read"));
    EXPECT_TRUE(settings->held());
    // Held, the store takes the value in memory but leaves the file alone. Writing here would
    // replace settings that it could not read and that may be perfectly good.
    settings->SetInt("Accept", 1);
    EXPECT_EQ(ReadFile(file_), kHeader + "i\tMusic\t0\n") << "left as it is until the explicit Save";
    ASSERT_TRUE(settings->Save());
    EXPECT_FALSE(settings->held());
    EXPECT_EQ(Settings(file_).GetInt("Accept"), 1);
}

TEST_F(SettingsTest, TwoGamesSavingAtOnceNeverLeaveADamagedFile) {
    // Each writer's file holds one long value of its own; a reader must only ever see one of
    // the two files whole.
    const std::string valueA(20000, 'a');
    const std::string valueB(20000, 'b');
    // Both stores open before either one writes, so neither knows the other's key: one file holds
    // just a, the other just b.
    Settings writerA(file_);
    Settings writerB(file_);
    writerA.SetString("a", valueA);
    const std::string fileA = ReadFile(file_);
    writerB.SetString("b", valueB);
    const std::string fileB = ReadFile(file_);
    std::atomic<bool> done{false};
    // Whichever writer finishes first sets done, and the reading loop may end while the other is
    // still saving.
    const auto keepSaving = [&done](Settings& writer) {
        for (int i = 0; i < 100; ++i) writer.Save();
        done = true;
    };
    // std::thread copies its arguments, so std::ref is needed to pass the store itself.
    std::thread a(keepSaving, std::ref(writerA));
    std::thread b(keepSaving, std::ref(writerB));
    int damaged = 0;
    int reads = 0;
    while (!done || reads < 10) {
        const std::string seen = ReadFile(file_);
        // An empty read counts as damaged too, so a save has to replace the file in one step;
        // emptying or removing it first would show up here.
        if (seen != fileA && seen != fileB) ++damaged;
        ++reads;
    }
    a.join();
    b.join();
    EXPECT_EQ(damaged, 0) << "of " << reads << " reads";
    for (const auto& entry : std::filesystem::directory_iterator(file_.parent_path()))
        EXPECT_EQ(entry.path(), file_) << "a temporary file was left behind";
}

TEST_F(SettingsTest, AFailedWriteIsLoggedAndKeepsTheValuesInMemory) {
    std::filesystem::create_directories(folder_);
    // A regular file in the place of a folder makes the save fail for every user, root included,
    // which taking away permissions would not do.
    WriteFile(folder_ / "blocker", "a file where a folder should be");
    Settings settings(folder_ / "blocker" / "settings.txt");
    LogCapture log;
    settings.SetInt("Accept", 1);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(settings.GetInt("Accept"), 1);
    EXPECT_TRUE(log.Contains("Settings: could not save"));
}

TEST_F(SettingsTest, TheRunningStoreIsTheOneLastOpened) {
    // The running store is shared by the whole test program. It has to be pointed elsewhere before
    // the test ends, because TearDown deletes the folder of this file.
    Settings& opened = Settings::OpenInstance(file_);
    EXPECT_EQ(&Settings::Instance(), &opened);
    Settings::Instance().SetInt("Accept", 1);
    EXPECT_EQ(Settings(file_).GetInt("Accept"), 1);
    Settings::OpenInstance(Settings::DefaultFile());  // back to the test program's sandbox
}

TEST(SettingsDefaultFolder, FollowsTheXdgDataFolderElseHome) {
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(Settings::DefaultFolder(), std::filesystem::path("/data/xdg/gin-rummy"));
        EXPECT_EQ(Settings::DefaultFile(),
                  std::filesystem::path("/data/xdg/gin-rummy/settings.txt"));
    }
    {
        // A relative XDG_DATA_HOME is treated as if it were not set; otherwise the place of the
        // settings would change with the working directory.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(Settings::DefaultFolder(),
                  std::filesystem::path("/home/ann/.local/share/gin-rummy"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        ScopedEnv home("HOME", "/home/ann");
        EXPECT_EQ(Settings::DefaultFolder(),
                  std::filesystem::path("/home/ann/.local/share/gin-rummy"));
    }
}

// The program's names are set for a test and the running program's put back afterwards.
class ScopedFileNames {
public:
    // The old names are copied in the initializer list, before the body replaces them. The names
    // are shared by the whole program, so without the restore later tests would look for another
    // folder and header.
    explicit ScopedFileNames(Settings::FileNames names) : old_(Settings::fileNames()) {
        Settings::UseFileNames(std::move(names));
    }
    ~ScopedFileNames() { Settings::UseFileNames(old_); }

private:
    Settings::FileNames old_;
};

TEST_F(SettingsTest, TheProgramsNamesGiveTheFolderAndTheHeader) {
    // The first name is the folder under the data folder, the second the header line without its
    // line break.
    ScopedFileNames names({"card-table", "card-table settings 3"});
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Settings::DefaultFile(),
                  std::filesystem::path("/data/xdg/card-table/settings.txt"));
    }
    Settings(file_).SetInt("Accept", 1);
    // Compares the whole file, which fixes the format to the byte: the header, then type letter,
    // key and value with tabs between them.
    EXPECT_EQ(ReadFile(file_), "card-table settings 3\ni\tAccept\t1\n");

    // Another program's file is damaged for this one; its values are still read.
    LogCapture log;
    // The second argument replaces the program's header for this store alone, so the file just
    // written carries the wrong one.
    Settings other(file_, "gin-rummy settings 1");
    EXPECT_EQ(other.GetInt("Accept"), 1);
    EXPECT_EQ(log.Count("is not the header \"gin-rummy settings 1\""), 1);
}

TEST_F(SettingsTest, AProgramThatGaveNoNamesCannotSaveUnderMadeUpOnes) {
    ScopedFileNames names({});
    EXPECT_THROW(Settings::DefaultFolder(), std::logic_error);
    // The constructor itself has to throw, before anything is written; the check after it confirms
    // that no file appeared.
    EXPECT_THROW(Settings settings(file_), std::logic_error);
    EXPECT_FALSE(std::filesystem::exists(file_));
}
