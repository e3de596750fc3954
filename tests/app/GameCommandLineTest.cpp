/*
 * Checks how the game's arguments are read, in two ways. Each row of a table of bad command lines
 * is run against the built program, which must leave with status 2, one line on stderr and no file
 * in its folders. Good arguments go straight to GameCommandLine::Read in this process, and the
 * fields it fills are compared. GoogleTest makes a new fixture for each row, so no row sees the
 * folders of another.
 */
#include "app/GameCommandLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/services/TempFolder.h"
#include "tests/support/ToolRun.h"

namespace {

// One row of the table. The name becomes part of the test's name, so it must be unique and made of
// letters, digits or underscores.
struct BadCommandLine {
    const char* name;
    std::vector<std::string> arguments;
    std::string named;  // what the one line must name
};

// GoogleTest finds this by its argument type and prints the row's name when a case fails, in place
// of the bytes of the struct.
void PrintTo(const BadCommandLine& bad, std::ostream* out) {
    *out << bad.name;
}

// The folder test comes first because is_empty throws on a path that is not there; a missing
// folder thus gives false.
bool IsEmptyFolder(const std::filesystem::path& folder) {
    return std::filesystem::is_directory(folder) && std::filesystem::is_empty(folder);
}

// The game run as a program, its data, settings and home folders fresh and of the test's own.
class GameCommandLineTest : public ::testing::TestWithParam<BadCommandLine> {
protected:
    // The folders exist before the run, so finding them empty afterwards means that nothing was
    // written, not that they were never made.
    void SetUp() override {
        for (const char* name : {"data", "config", "home"})
            std::filesystem::create_directory(folder_ / name);
    }

    // The variables send data, settings and home into the test's folder, away from the user's own.
    // SDL's dummy drivers let the program run without a display or a sound device.
    ToolOutputs RunGame(const std::vector<std::string>& arguments) {
        return RunProgramWithArguments(GIN_RUMMY_PATH, arguments,
                                       {"XDG_DATA_HOME=" + (folder_ / "data").string(),
                                        "XDG_CONFIG_HOME=" + (folder_ / "config").string(),
                                        "HOME=" + (folder_ / "home").string(),
                                        "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    }

    TempFolder folder_;
};

// Where the third column has quotation marks, the message must quote the value itself. 2147483648
// is 2^31, one more than a signed 32-bit number holds.
INSTANTIATE_TEST_SUITE_P(
    Refused, GameCommandLineTest,
    ::testing::Values(
        BadCommandLine{"UnknownOption", {"--bogus"}, "unknown option \"--bogus\""},
        BadCommandLine{"UnknownOptionWithValue", {"--bogus=1"}, "\"--bogus=1\""},
        BadCommandLine{"Positional", {"table"}, "\"table\""},
        BadCommandLine{"UnknownAfterAGoodOne", {"--size", "800x600", "--bogus"}, "\"--bogus\""},
        // The backend option is read first; the window's own must still be checked before
        // the built-in backend or the data folder is touched.
        BadCommandLine{"BadSizeAfterABackend", {"--backend", "http://127.0.0.1:1", "--size", "0x0"},
                       "--size"},
        BadCommandLine{"MissingSize", {"--size"}, "--size"},
        BadCommandLine{"MissingSeed", {"--seed"}, "--seed"},
        BadCommandLine{"MissingBackend", {"--backend"}, "--backend"},
        BadCommandLine{"MissingScreenshotPath", {"--screenshot"}, "--screenshot"},
        BadCommandLine{"MissingFrameCap", {"--fps"}, "--fps"},
        BadCommandLine{"FrameCapNoNumber", {"--fps", "fast"}, "\"fast\""},
        BadCommandLine{"FrameCapTooHigh", {"--fps", "1e9"}, "--fps"},
        BadCommandLine{"ScreenshotTimeNaN", {"--at", "nan"}, "\"nan\""},
        BadCommandLine{"NegativeQuitAfter", {"--quit-after", "-1"}, "--quit-after"},
        BadCommandLine{"SizeWithoutHeight", {"--size", "800"}, "\"800\""},
        BadCommandLine{"SizeZero", {"--size", "0x0"}, "\"0x0\""},
        BadCommandLine{"SizeHuge", {"--size", "99999x99999"}, "\"99999x99999\""},
        BadCommandLine{"SizeThreeSides", {"--size", "800x600x3"}, "\"800x600x3\""},
        BadCommandLine{"SizeNegative", {"--size", "-800x600"}, "\"-800x600\""},
        BadCommandLine{"SeedBeyond32Bits", {"--seed", "2147483648"}, "\"2147483648\""},
        BadCommandLine{"SeedFraction", {"--seed", "1.5"}, "\"1.5\""},
        BadCommandLine{"SeedWord", {"--seed", "abc"}, "\"abc\""},
        BadCommandLine{"SeedExponent", {"--seed", "1e30"}, "\"1e30\""},
        BadCommandLine{"BackendFtp", {"--backend", "ftp://127.0.0.1"}, "\"ftp://127.0.0.1\""},
        BadCommandLine{"BackendEmpty", {"--backend="}, "--backend"},
        BadCommandLine{"BackendNoAddress", {"--backend", "not an address"}, "\"not an address\""},
        BadCommandLine{"BackendScript", {"--backend", "javascript:alert(1)"}, "--backend"},
        // A second value would silently win: which one was meant is not known.
        BadCommandLine{"RepeatedSize", {"--size", "800x600", "--size", "1024x768"},
                       "--size: given twice"},
        BadCommandLine{"RepeatedSeed", {"--seed", "1", "--seed", "2"}, "--seed: given twice"},
        BadCommandLine{"RepeatedFlag", {"--fullscreen", "--fullscreen"}, "given twice"},
        BadCommandLine{"RepeatedBackend",
                       {"--backend", "http://127.0.0.1:1", "--backend=http://127.0.0.1:2"},
                       "--backend: given twice"},
        BadCommandLine{"EscapeSequence", {"--\x1b[2J"}, "\\x1B[2J"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_P(GameCommandLineTest, IsRefusedWithOneLineBeforeAnythingStarts) {
    const BadCommandLine& bad = GetParam();
    const ToolOutputs run = RunGame(bad.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(run.err.rfind("gin-rummy: ", 0), 0u) << run.err;
    // The first line break is also the last character: exactly one line, and it is ended.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    EXPECT_NE(run.err.find(bad.named), std::string::npos) << run.err;
    // The final line break is left out of the search, which needs a non-empty text, as asserted
    // above. A raw escape byte, 0x1B, is below 0x20 and fails here; its written form \x1B passes.
    EXPECT_FALSE(std::any_of(run.err.begin(), run.err.end() - 1,
                             [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
        << run.err;
    // No built-in backend's store, lock file or settings: nothing was started.
    for (const char* name : {"data", "config", "home"})
        EXPECT_TRUE(IsEmptyFolder(folder_ / name)) << name << " was written to";
}

TEST(GameCommandLineRead, TakesTheBackendInEitherFormAndLeavesTheRestToTheWindow) {
    // The two rows differ in the option's form, its place and the slash at the end of the address;
    // both must give the same result, without the slash.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--backend", "http://127.0.0.1:8080/", "--size", "800x600"},
          std::vector<std::string>{"--size", "800x600", "--backend=http://127.0.0.1:8080"}}) {
        GameCommandLine commandLine;
        std::string error;
        ASSERT_TRUE(commandLine.Read(args, error)) << error;
        EXPECT_EQ(commandLine.backend, std::optional<std::string>("http://127.0.0.1:8080"));
        EXPECT_EQ(commandLine.window.width, 800);
        EXPECT_EQ(commandLine.window.height, 600);
    }
    GameCommandLine none;
    std::string error;
    ASSERT_TRUE(none.Read({"--stats"}, error)) << error;
    // An absent option leaves the backend unset, which a caller can tell from any address.
    EXPECT_FALSE(none.backend);
    EXPECT_TRUE(none.window.stats);
}

}  // namespace
