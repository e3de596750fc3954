// A new player's way in: the real gin-rummy in a virtual X display with its built-in
// gin-server, driven by mouse and keyboard through xdotool. The player registers on the
// sign-in overlay, follows the link of the verification mail the server leaves in its outbox
// folder, and signs in with the new e-mail and password; the game then enters the lobby.

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <regex>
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
using Rgb = WindowPicture::Rgb;

constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 720;
constexpr double kStepTimeout = 20;

// Design canvas points (origin bottom-left) of the controls pressed. The sign-in panels and
// the message popup are centred on the canvas (960, 540).
constexpr float kGateX[3] = {335, 960, 1585};
constexpr float kGateToggleY = 320;
constexpr float kGateAccept[2] = {960, 120};
constexpr float kGateAcceptBody[2] = {960, 90};
constexpr float kSignInButton[2] = {650, 210};
constexpr float kLoginEmail[2] = {960, 730};
constexpr float kLoginPassword[2] = {960, 620};
constexpr float kLoginSubmit[2] = {960, 490};
constexpr float kToRegister[2] = {745, 360};
constexpr float kRegisterName[2] = {960, 790};
constexpr float kRegisterEmail[2] = {960, 680};
constexpr float kRegisterPassword[2] = {960, 570};
constexpr float kRegisterConfirm[2] = {960, 460};
constexpr float kRegisterSubmit[2] = {745, 310};
constexpr float kPopupOk[2] = {960, 410};
constexpr float kVerifiedButton[2] = {960, 320};

const std::string kName = "Window Tester";
const std::string kEmail = "window.tester@example.com";
const std::string kPassword = "Tr1cky-pass word";

bool Orange(Rgb p) {
    return p.r > 200 && p.g > 100 && p.g < 215 && p.b < 110;
}
bool GreyedOrange(Rgb p) {
    return p.r > 90 && p.r < 150 && p.g > 45 && p.g < 110 && p.b < 60 && p.r > p.g + 25;
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SignInWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"}) {
            if (!ChildProcess::Which(tool)) {
                GTEST_SKIP() << tool << " is not installed; the sign-in window test needs Xvfb "
                             << "and xdotool (Debian packages xvfb, xdotool)";
            }
        }
        if (!std::filesystem::exists(GIN_RUMMY_PATH)) {
            GTEST_SKIP() << "the game is not built at " << GIN_RUMMY_PATH;
        }
        out_ = std::string(GIN_E2E_OUT_DIR) + "-signin";
        std::filesystem::remove_all(out_);
        std::filesystem::create_directories(out_);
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

    std::string Log() const { return ReadFile(out_ / "game.log"); }
    std::filesystem::path Outbox() const { return out_ / "data" / "gin-rummy" / "outbox"; }

    void Click(const float (&at)[2]) {
        const std::optional<WindowPicture> picture = display_.Capture(window_);
        ASSERT_TRUE(picture.has_value());
        const engine::Letterbox box({1920, 1080}, picture->width, picture->height);
        const engine::Vector2 pixel = box.DesignToWindow({at[0], at[1]});
        ASSERT_TRUE(display_.Click(window_, static_cast<int>(pixel.x), static_cast<int>(pixel.y)));
        WaitForGame(3, 0.2);
        // Each step's picture stays beside the log, to see where a run went astray.
        if (auto after = display_.Capture(window_))
            after->SavePng(out_ / ("step-" + std::to_string(++steps_) + ".png"));
    }

    // Waits (bounded) until the window shows a colour that passes `is` at the design point.
    void WaitForColour(const float (&at)[2], bool (*is)(Rgb), const char* what) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(kStepTimeout);
        while (Clock::now() < deadline) {
            if (const std::optional<WindowPicture> picture = display_.Capture(window_)) {
                const engine::Letterbox box({1920, 1080}, picture->width, picture->height);
                const engine::Vector2 pixel = box.DesignToWindow({at[0], at[1]});
                if (is(picture->At(static_cast<int>(pixel.x), static_cast<int>(pixel.y)))) return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "the window did not show " << what << " within " << kStepTimeout
                      << " s:\n" << Log();
    }

    void TypeInto(const float (&field)[2], const std::string& text) {
        Click(field);
        ASSERT_TRUE(display_.Type(text));
        WaitForGame(3, 0.1);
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

    bool WaitForLog(const std::string& piece) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(kStepTimeout);
        while (Log().find(piece) == std::string::npos) {
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "no \"" << piece << "\" in the game's log within "
                              << kStepTimeout << " s:\n" << Log();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // The text of the one mail file the server wrote to its outbox, waiting for it.
    std::string WaitForMail() {
        const auto deadline = Clock::now() + std::chrono::duration<double>(kStepTimeout);
        while (Clock::now() < deadline) {
            std::error_code error;
            for (const auto& entry : std::filesystem::directory_iterator(Outbox(), error)) {
                const std::string name = entry.path().filename().string();
                if (name.find("-mail-") != std::string::npos && name.front() != '.')
                    return ReadFile(entry.path());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        ADD_FAILURE() << "no mail in " << Outbox() << " within " << kStepTimeout << " s:\n"
                      << Log();
        return {};
    }

    std::filesystem::path out_;
    VirtualDisplay display_;
    ChildProcess game_;
    unsigned long window_ = 0;
    int steps_ = 0;
};

}  // namespace

TEST_F(SignInWindowTest, ANewPlayerRegistersFollowsTheMailedLinkAndSignsIntoTheLobby) {
    ASSERT_TRUE(WaitForLog("BackendHost: built-in backend at "));
    WaitForColour(kGateAcceptBody, GreyedOrange, "the terms with their greyed ACCEPT");
    for (float x : kGateX) Click({x, kGateToggleY});
    WaitForColour(kGateAcceptBody, Orange, "ACCEPT lit by the ticked terms");
    Click(kGateAccept);
    Click(kSignInButton);
    Click(kToRegister);
    TypeInto(kRegisterName, kName);
    TypeInto(kRegisterEmail, kEmail);
    TypeInto(kRegisterPassword, kPassword);
    TypeInto(kRegisterConfirm, kPassword);
    Click(kRegisterSubmit);

    const std::string mail = WaitForMail();
    ASSERT_NE(mail.find(kEmail), std::string::npos) << mail;
    std::smatch link;
    ASSERT_TRUE(std::regex_search(
        mail, link, std::regex(R"(http://127\.0\.0\.1:(\d+)(/v1/identity/verify-email\?token=\S+))")))
        << mail;
    httplib::Client server("127.0.0.1", std::stoi(link[1].str()));
    server.set_connection_timeout(5);
    server.set_read_timeout(5);
    const httplib::Result verified = server.Get(link[2].str());
    ASSERT_TRUE(verified) << "the verification link did not answer";
    EXPECT_EQ(verified->status, 200) << verified->body;
    const httplib::Result again = server.Get(link[2].str());
    ASSERT_TRUE(again);
    EXPECT_NE(again->status, 200) << "the link works once: " << again->body;

    WaitForGame(10, 0.5);  // the sent-mail message pops up once the answer is in
    Click(kPopupOk);
    Click(kVerifiedButton);
    TypeInto(kLoginEmail, kEmail);
    TypeInto(kLoginPassword, kPassword);
    Click(kLoginSubmit);
    ASSERT_TRUE(WaitForLog("Signed in \""));
    WaitForGame(5, 0.3);
    if (auto picture = display_.Capture(window_)) picture->SavePng(out_ / "lobby.png");
    EXPECT_EQ(Log().find("Login failed"), std::string::npos) << Log();
    EXPECT_EQ(Log().find("Registration failed"), std::string::npos) << Log();
}
