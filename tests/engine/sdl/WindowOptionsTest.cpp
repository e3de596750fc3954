/*
 * Feeds argument lists to WindowOptions::Parse and checks which fields an accepted list sets and
 * what a refused one says. Most cases go through a helper that starts from default options and
 * turns a refusal into an empty optional. The case that needs preset fields calls the member
 * directly. Each case builds its own options, so none depends on another.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/WindowOptions.h"

using engine::WindowOptions;

namespace {

std::optional<WindowOptions> Parse(const std::vector<std::string>& args,
                                   std::string* error = nullptr) {
    // The member writes its message through a reference, so a caller that passes no string still
    // needs one to bind.
    std::string ignored;
    WindowOptions options;
    if (!options.Parse(args, error ? *error : ignored)) return std::nullopt;
    return options;
}

TEST(WindowOptionsTest, ReadsEveryOption) {
    const auto options =
        Parse({"--screenshot", "/tmp/a.png", "--at", "2.5", "--assets", "x/y", "--size", "800x600",
               "--no-vsync", "--fps", "30", "--fullscreen", "--quit-after", "4", "--stats",
               "--seed", "-2147483648"});
    // Stops here on a refusal, because the checks below dereference the optional.
    ASSERT_TRUE(options);
    EXPECT_TRUE(options->screenshot());
    EXPECT_EQ(options->screenshotPath, "/tmp/a.png");
    EXPECT_DOUBLE_EQ(options->screenshotAt, 2.5);
    EXPECT_EQ(options->assetDir, "x/y");
    EXPECT_EQ(options->width, 800);
    EXPECT_EQ(options->height, 600);
    EXPECT_FALSE(options->vsync);
    EXPECT_DOUBLE_EQ(options->fps, 30);
    EXPECT_TRUE(options->fullscreen);
    EXPECT_DOUBLE_EQ(options->quitAfter, 4);
    EXPECT_TRUE(options->stats);
    // The lowest 32-bit value; its leading dash must not make it pass for the next option.
    EXPECT_EQ(options->seed, -2147483648);
}

TEST(WindowOptionsTest, KeepsTheDefaultsGiven) {
    WindowOptions options;
    options.title = "Demo";
    options.width = 640;
    std::string error;
    ASSERT_TRUE(options.Parse(std::vector<std::string>{"--stats"}, error));
    EXPECT_EQ(options.title, "Demo");
    EXPECT_EQ(options.width, 640);
    EXPECT_FALSE(options.screenshot());
    EXPECT_TRUE(options.vsync);
}

TEST(WindowOptionsTest, RefusesBadInputWithAReason) {
    // Every list begins with the option at fault, since the loop looks for args[0] in the message.
    // A number must be used up whole: "1s" is refused, not cut to 1. The seed 2147483648 is one
    // above the largest 32-bit value.
    const std::vector<std::vector<std::string>> bad{
        {"--at"},       {"--at", "soon"}, {"--at", "-1"},   {"--size", "800"}, {"--size", "0x5"},
        {"--fps", "0"}, {"--screenshot"}, {"--frobnicate"}, {"--at", "1s"},
        {"--seed", "2147483648"}, {"--seed", "1.5"}, {"--seed"},
        // Times and rates that are no number, or that would keep an unattended run going.
        {"--at", "nan"}, {"--at", "inf"}, {"--at", "-inf"}, {"--at", "1e300"}, {"--at", "3601"},
        {"--quit-after", "nan"}, {"--quit-after", "inf"}, {"--quit-after", "-0.5"},
        {"--fps", "nan"}, {"--fps", "inf"}, {"--fps", "1e9"}, {"--size", "99999x5"},
        {"--size", "5x-5"},
        // A second value would silently win over the first.
        {"--fps", "30", "--fps", "60"}, {"--stats", "--stats"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

TEST(WindowOptionsTest, EchoesWhatItRefusesEscaped) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--at", "1\n[error] forged"},
          std::vector<std::string>{"--\x1b[2J"}, std::vector<std::string>{"--size", "\r8x8"}}) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error));
        // The cast matters where char is signed: a byte above 0x7F would be negative there and
        // count as a control character.
        EXPECT_FALSE(std::any_of(error.begin(), error.end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            << error;
    }
}

TEST(WindowOptionsTest, TakesTheEdgesOfItsRanges) {
    // The limits themselves are accepted: 3600 seconds passes here, while 3601 is refused above
    // for --at.
    const auto options = Parse({"--at", "0", "--quit-after", "3600", "--fps", "1000", "--size",
                                "16384x1"});
    ASSERT_TRUE(options);
    EXPECT_DOUBLE_EQ(options->screenshotAt, 0);
    EXPECT_DOUBLE_EQ(options->fps, 1000);
    EXPECT_EQ(options->width, 16384);
}

}  // namespace
