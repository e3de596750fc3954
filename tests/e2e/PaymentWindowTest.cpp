// A deposit as a player makes it: the real gin-rummy in a virtual X display with its built-in
// gin-server, driven by the mouse through xdotool. The lobby's SHOP and an amount make the game
// open the payment page with xdg-open; the player's browser is Debian's chromium (set up as the
// handler of http addresses in the test's own desktop settings), which loads the page and
// presses its Pay button; within the game's 5-second polling the coins arrive.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/FrameFile.h"
#include "engine/Letterbox.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowPicture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr double kStepTimeout = 30;

// Design canvas points (origin bottom-left) of the controls pressed.
constexpr float kGateX[3] = {335, 960, 1585};
constexpr float kGateToggleY = 320;
constexpr float kGateAccept[2] = {960, 120};
constexpr float kGuestButton[2] = {1270, 210};
constexpr float kShopButton[2] = {1750, 650};
constexpr float kFirstAmount[2] = {570, 545};  // 100 coins

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteExecutable(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file) << text;
    ::chmod(file.c_str(), 0755);
}

// The "browser": chromium loads the page (its DOM kept in page.html), then submits the page's
// Pay form as the button does (the answer kept in paid.html).
std::string BrowserScript(const std::filesystem::path& out) {
    const std::string sandbox = ::geteuid() == 0 ? " --no-sandbox" : "";
    const std::string chromium =
        "chromium --headless --disable-gpu --no-first-run --disable-background-networking "
        "--disable-component-update --disable-sync --virtual-time-budget=5000" +
        sandbox + " --user-data-dir=\"$profile\" --dump-dom";
    return "#!/bin/sh\n"
           "out='" + out.string() + "'\n"
           "profile=$(mktemp -d)\n"
           "echo \"$1\" >> \"$out/opened.txt\"\n"
           "timeout 60 " + chromium + " \"$1\" > \"$out/page.html\" 2>/dev/null\n"
           "printf '<!DOCTYPE html><html><body><form method=\"post\" action=\"%s\">"
           "<input type=\"hidden\" name=\"action\" value=\"pay\"></form>"
           "<script>document.forms[0].submit()</script></body></html>' \"$1\" > "
           "\"$profile/press.html\"\n"
           "timeout 60 " + chromium + " \"file://$profile/press.html\" > \"$out/paid.html\" "
           "2>/dev/null\n"
           "rm -rf \"$profile\"\n";
}

class PaymentWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xdg-open", "chromium"}) {
            if (!ChildProcess::Which(tool)) {
                GTEST_SKIP() << tool << " is not installed; the payment test needs Xvfb, "
                             << "xdotool, xdg-utils and chromium (Debian packages xvfb, "
                             << "xdotool, xdg-utils, chromium)";
            }
        }
        if (!std::filesystem::exists(GIN_RUMMY_PATH)) {
            GTEST_SKIP() << "the game is not built at " << GIN_RUMMY_PATH;
        }
        out_ = std::string(GIN_E2E_OUT_DIR) + "-payment";
        std::filesystem::remove_all(out_);
        SetUpDesktop();
        std::string error;
        ASSERT_TRUE(display_.Start(out_ / "xvfb.log", error)) << error;
        ASSERT_TRUE(game_.Start(
            {GIN_RUMMY_PATH, "--size",
             std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight), "--frame-file",
             (out_ / "frames.txt").string()},
            {{"DISPLAY", display_.name()},
             {"XDG_DATA_HOME", (out_ / "data").string()},
             {"XDG_CONFIG_HOME", (out_ / "config").string()},
             {"SDL_RENDER_DRIVER", "software"},
             {"SDL_AUDIODRIVER", "dummy"}},
            out_ / "game.log"));
        const auto window = display_.FindWindow("Gin Rummy", kStepTimeout);
        ASSERT_TRUE(window.has_value()) << "no game window; log:\n" << Log();
        window_ = *window;
    }

    void TearDown() override {
        const std::optional<int> status = game_.Stop();
        if (!HasFatalFailure() && !IsSkipped()) {
            EXPECT_EQ(status, std::optional<int>(0)) << Log();
        }
    }

    // http and https addresses open in the test's browser script.
    void SetUpDesktop() {
        std::filesystem::create_directories(out_ / "data" / "applications");
        std::filesystem::create_directories(out_ / "config");
        WriteExecutable(out_ / "browser.sh", BrowserScript(out_));
        std::ofstream(out_ / "data" / "applications" / "gin-test-browser.desktop")
            << "[Desktop Entry]\nType=Application\nName=Test browser\nExec="
            << (out_ / "browser.sh").string()
            << " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\n";
        std::ofstream(out_ / "config" / "mimeapps.list")
            << "[Default Applications]\nx-scheme-handler/http=gin-test-browser.desktop\n"
               "x-scheme-handler/https=gin-test-browser.desktop\n";
    }

    std::string Log() const { return ReadFile(out_ / "game.log"); }

    void Click(const float (&at)[2]) {
        const std::optional<WindowPicture> picture = display_.Capture(window_);
        ASSERT_TRUE(picture.has_value());
        const engine::Letterbox box({1920, 1080}, picture->width, picture->height);
        const engine::Vector2 pixel = box.DesignToWindow({at[0], at[1]});
        ASSERT_TRUE(display_.Click(window_, static_cast<int>(pixel.x), static_cast<int>(pixel.y)));
        WaitForGame(3, 0.2);
    }

    // Waits (bounded) until the game has drawn `frames` more frames and `seconds` more game
    // time: what a press does takes frames, which a busy machine stretches in wall time.
    void WaitForGame(int frames, double seconds) {
        const auto progress = [this] {
            return engine::FrameFile::Read(out_ / "frames.txt")
                .value_or(engine::FrameFile::Progress{});
        };
        const engine::FrameFile::Progress start = progress();
        const auto deadline = Clock::now() + std::chrono::duration<double>(kStepTimeout);
        while (Clock::now() < deadline) {
            const engine::FrameFile::Progress now = progress();
            if (now.frame >= start.frame + static_cast<uint64_t>(frames) &&
                now.time >= start.time + seconds)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ADD_FAILURE() << "the game drew no " << frames << " frames within " << kStepTimeout
                      << " s:\n" << Log();
    }

    // Waits until `file` (or the game's log, when empty) holds `piece`.
    bool WaitForText(const std::filesystem::path& file, const std::string& piece) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(kStepTimeout);
        while (ReadFile(file.empty() ? out_ / "game.log" : file).find(piece) ==
               std::string::npos) {
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "no \"" << piece << "\" in " << file << " within "
                              << kStepTimeout << " s; game log:\n"
                              << Log();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return true;
    }

    std::filesystem::path out_;
    VirtualDisplay display_;
    ChildProcess game_;
    unsigned long window_ = 0;
};

}  // namespace

TEST_F(PaymentWindowTest, ThePageOpenedFromTheShopIsPaidInTheBrowserAndTheCoinsArrive) {
    ASSERT_TRUE(WaitForText({}, "Success GetauthorizationKey!"));
    WaitForGame(10, 0.5);
    for (float x : kGateX) Click({x, kGateToggleY});
    Click(kGateAccept);
    Click(kGuestButton);
    ASSERT_TRUE(WaitForText({}, "guest Login"));
    Click(kShopButton);
    Click(kFirstAmount);

    ASSERT_TRUE(WaitForText(out_ / "paid.html", "Payment received."));
    const std::string opened = ReadFile(out_ / "opened.txt");
    EXPECT_NE(opened.find("/pay/"), std::string::npos) << opened;
    EXPECT_NE(ReadFile(out_ / "page.html").find("test payment: no money is charged"),
              std::string::npos);
    ASSERT_TRUE(WaitForText({}, "order success and add amont = \"100\""));
    WaitForGame(5, 0.3);  // the balance shown follows a frame later
    if (auto picture = display_.Capture(window_)) picture->SavePng(out_ / "credited.png");
    EXPECT_EQ(Log().find("UnknowError"), std::string::npos) << Log();
}
