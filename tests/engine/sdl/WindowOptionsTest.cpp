#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/WindowOptions.h"

using engine::WindowOptions;

namespace {

std::optional<WindowOptions> Parse(const std::vector<std::string>& args,
                                   std::string* error = nullptr) {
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
    const std::vector<std::vector<std::string>> bad{
        {"--at"},       {"--at", "soon"}, {"--at", "-1"},   {"--size", "800"}, {"--size", "0x5"},
        {"--fps", "0"}, {"--screenshot"}, {"--frobnicate"}, {"--at", "1s"},
        {"--seed", "2147483648"}, {"--seed", "1.5"}, {"--seed"}};
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(Parse(args, &error)) << args[0];
        EXPECT_NE(error.find(args[0]), std::string::npos) << error;
    }
}

}  // namespace
