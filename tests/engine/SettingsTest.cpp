#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "engine/Log.h"
#include "engine/Settings.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Settings;

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "gin-settings-test-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        file_ = folder_ / "nested" / "settings.txt";
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::filesystem::path file_;
};

// Sets one environment variable for a test and puts the old value back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST_F(SettingsTest, ValuesOfEveryTypeSurviveAReopen) {
    {
        Settings settings(file_);
        settings.SetInt("Accept", 1);
        settings.SetInt("negative", -2147483647 - 1);
        settings.SetFloat("userBalanceKey", 1234.56f);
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
    Settings settings(file_);
    settings.SetString("text", "12");
    settings.SetInt("number", 12);
    EXPECT_EQ(settings.GetInt("Accept"), 0);
    EXPECT_EQ(settings.GetInt("Accept", 7), 7);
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

TEST_F(SettingsTest, AnUnreadableFileIsReportedAndKeptUntilAnExplicitSave) {
    const std::string bad[] = {
        "",                                                // empty
        "not settings at all\n",                           // wrong header
        "gin-rummy settings 1\ni\tAccept\t1x\n",           // number with junk
        "gin-rummy settings 1\ns\tkey\tbad \\q escape\n",  // unknown escape
        "gin-rummy settings 1\nz\tkey\tvalue\n",           // unknown type
        "gin-rummy settings 1\ni\tAccept\n",               // value missing
        "gin-rummy settings 1\ni\tAccept\t1\n\n",          // blank line
    };
    for (const auto& text : bad) {
        SCOPED_TRACE(text);
        std::filesystem::create_directories(file_.parent_path());
        WriteFile(file_, text);
        LogCapture log;
        Settings settings(file_);
        ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Error)[0].find(file_.string()), std::string::npos);
        EXPECT_TRUE(settings.held());
        EXPECT_FALSE(settings.HasKey("Accept"));

        settings.SetInt("Accept", 1);
        EXPECT_EQ(ReadFile(file_), text) << "the damaged file must not be replaced silently";
        ASSERT_TRUE(settings.Save());
        EXPECT_FALSE(settings.held());
        EXPECT_EQ(Settings(file_).GetInt("Accept"), 1);
    }
}

TEST_F(SettingsTest, AFailedWriteIsLoggedAndKeepsTheValuesInMemory) {
    std::filesystem::create_directories(folder_);
    WriteFile(folder_ / "blocker", "a file where a folder should be");
    Settings settings(folder_ / "blocker" / "settings.txt");
    LogCapture log;
    settings.SetInt("Accept", 1);
    EXPECT_FALSE(settings.Save());
    EXPECT_EQ(settings.GetInt("Accept"), 1);
    EXPECT_TRUE(log.Contains("Settings: could not save"));
}

TEST_F(SettingsTest, TheRunningStoreIsTheOneLastOpened) {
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
