// The game as a person plays it: the real gin-rummy binary in a virtual X display, driven by
// the mouse through xdotool, checked on pictures of its window. It takes the first-launch
// terms, the guest way into the lobby, starts a game, takes the upcard and discards a card by
// dragging it onto the pile, then leaves the game for the lobby. The pictures are sampled at
// points of the 1920 x 1080 design canvas through the window's letterbox, and saved in
// <build>/e2e for a look afterwards.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/FrameFile.h"
#include "engine/Letterbox.h"
#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowPicture.h"

namespace {

using Clock = std::chrono::steady_clock;
using Rgb = WindowPicture::Rgb;

// A point of the 1920 x 1080 design canvas, origin bottom-left.
struct Point {
    float x;
    float y;
};

// Not 16:9, so the canvas is letterboxed with bars above and below.
constexpr int kWindowWidth = 1280;
constexpr int kWindowHeight = 800;
constexpr double kStepTimeout = 20;

// --- What the colours are ------------------------------------------------------------------

bool Orange(Rgb p) {
    return p.r > 200 && p.g > 100 && p.g < 215 && p.b < 110;
}
bool GreyedOrange(Rgb p) {
    return p.r > 90 && p.r < 150 && p.g > 45 && p.g < 110 && p.b < 60 && p.r > p.g + 25;
}
// Also when the pile is greyed while it may not be drawn from.
bool CardBack(Rgb p) {
    return p.b >= p.r + 25 && p.b >= p.g + 15;
}
bool CardFace(Rgb p) {
    return p.r > 200 && p.g > 190 && p.b > 160;
}
bool Felt(Rgb p) {
    return p.g > p.r + 30 && p.g > p.b + 20 && p.g > 80;
}
bool DarkPanel(Rgb p) {
    return p.r < 50 && p.g < 90 && p.b < 70 && p.g > p.r;
}
bool Gold(Rgb p) {
    return p.r > 190 && p.g > 140 && p.r > p.b + 60;
}
bool TimerGreen(Rgb p) {
    return p.g > 150 && p.r < 130 && p.b < 130;
}
bool SecondaryBlue(Rgb p) {
    return p.b > p.r + 50 && p.b > 110;
}

std::string Describe(Rgb p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Count(const std::string& text, const std::string& piece) {
    int count = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool"})
            if (!ChildProcess::Which(tool))
                GTEST_SKIP() << tool << " is not installed; the end-to-end test needs Xvfb and "
                             << "xdotool (Debian packages xvfb, xdotool)";
        if (!std::filesystem::exists(GIN_RUMMY_PATH))
            GTEST_SKIP() << "the game is not built at " << GIN_RUMMY_PATH;
        out_ = GIN_E2E_OUT_DIR;
        std::filesystem::remove_all(out_);
        std::filesystem::create_directories(out_ / "data");
        std::string error;
        ASSERT_TRUE(display_.Start(out_ / "xvfb.log", error)) << error;
        // A fresh data folder: a first launch, with the terms to accept.
        std::vector<std::string> args = {
            GIN_RUMMY_PATH, "--size",
            std::to_string(kWindowWidth) + "x" + std::to_string(kWindowHeight), "--stats",
            "--frame-file", (out_ / "frames.txt").string()};
        args.insert(args.end(), extraArgs_.begin(), extraArgs_.end());
        ASSERT_TRUE(game_.Start(
            args,
            {{"DISPLAY", display_.name()},
             {"XDG_DATA_HOME", (out_ / "data").string()},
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
            // The frame time figures that --stats prints at exit.
            const std::string log = Log();
            const size_t figures = log.find("ms per frame");
            if (figures != std::string::npos)
                std::printf("%s\n", log.substr(log.rfind('\n', figures) + 1).c_str());
        }
    }

    std::string Log() const { return ReadFile(out_ / "game.log"); }

    WindowPicture Picture() {
        std::optional<WindowPicture> picture = display_.Capture(window_);
        if (!picture) ADD_FAILURE() << "the window could not be captured";
        return picture.value_or(WindowPicture{});
    }
    // The window pixel of a design point, through the letterbox of the window as it is.
    static std::pair<int, int> Pixel(const WindowPicture& picture, float x, float y) {
        const engine::Letterbox box({1920, 1080}, picture.width, picture.height);
        const engine::Vector2 at = box.DesignToWindow({x, y});
        return {static_cast<int>(at.x), static_cast<int>(at.y)};
    }
    static Rgb At(const WindowPicture& picture, Point at) {
        const auto [px, py] = Pixel(picture, at.x, at.y);
        return picture.At(px, py);
    }
    static Rgb At(const WindowPicture& picture, float x, float y) {
        const auto [px, py] = Pixel(picture, x, y);
        return picture.At(px, py);
    }
    // The share of points along a horizontal line of the design canvas that pass `is`.
    static double ShareAlong(const WindowPicture& picture, float y, float fromX, float toX,
                             const std::function<bool(Rgb)>& is) {
        int hits = 0;
        constexpr int kSamples = 60;
        for (int i = 0; i < kSamples; ++i)
            hits += is(At(picture, fromX + (toX - fromX) * i / (kSamples - 1), y)) ? 1 : 0;
        return static_cast<double>(hits) / kSamples;
    }

    // Waits until the window shows what `shows` asks for; saves the picture under `name`.
    WindowPicture WaitFor(const std::string& name,
                          const std::function<bool(const WindowPicture&)>& shows,
                          double seconds = kStepTimeout) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        WindowPicture picture;
        do {
            picture = Picture();
            if (shows(picture)) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (Clock::now() < deadline);
        picture.SavePng(out_ / (name + ".png"));
        EXPECT_TRUE(shows(picture)) << name << " did not show within " << seconds << " s; see "
                                    << (out_ / (name + ".png")) << "\nlog:\n"
                                    << Log();
        return picture;
    }
    // Waits until the game's log holds `piece` at least `times` times.
    bool WaitForLog(const std::string& piece, int times = 1, double seconds = kStepTimeout) {
        const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
        while (Count(Log(), piece) < times) {
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "no \"" << piece << "\" in the log within " << seconds << " s:\n"
                              << Log();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    // The game's frames and game time so far; zero before its first frame.
    engine::FrameFile::Progress Progress() const {
        return engine::FrameFile::Read(out_ / "frames.txt").value_or(engine::FrameFile::Progress{});
    }
    // Waits until the game has drawn `frames` more frames (two: one that surely began after
    // the input just sent, and one to draw what it did) or `seconds` more game time: what
    // the game does takes frames and game time, which a busy machine stretches in wall time.
    bool WaitForGame(int frames, double seconds = 0) {
        const engine::FrameFile::Progress start = Progress();
        const auto deadline = Clock::now() + std::chrono::duration<double>(kStepTimeout);
        while (true) {
            const engine::FrameFile::Progress now = Progress();
            if (now.frame >= start.frame + static_cast<uint64_t>(frames) &&
                now.time >= start.time + seconds)
                return true;
            if (Clock::now() >= deadline) {
                ADD_FAILURE() << "the game drew no " << frames << " frames and " << seconds
                              << " s of game time within " << kStepTimeout << " s:\n"
                              << Log();
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    void Click(Point at) { Click(at.x, at.y); }
    void Click(float x, float y) {
        const WindowPicture picture = Picture();
        const auto [px, py] = Pixel(picture, x, y);
        ASSERT_TRUE(display_.Click(window_, px, py));
    }
    // A finger's drag: press, a few moves, release.
    void Drag(Point from, Point to) {
        const WindowPicture picture = Picture();
        const auto [x0, y0] = Pixel(picture, from.x, from.y);
        const auto [x1, y1] = Pixel(picture, to.x, to.y);
        // Each step in frames of its own, as a finger moves over the glass.
        ASSERT_TRUE(display_.Press(window_, x0, y0));
        ASSERT_TRUE(WaitForGame(2));
        constexpr int kMoves = 12;
        for (int i = 1; i <= kMoves; ++i) {
            ASSERT_TRUE(
                display_.MoveTo(window_, x0 + (x1 - x0) * i / kMoves, y0 + (y1 - y0) * i / kMoves));
            ASSERT_TRUE(WaitForGame(2));
        }
        ASSERT_TRUE(WaitForGame(3));
        ASSERT_TRUE(display_.Release());
    }

    // More options of the game, set by a test's fixture before the start.
    std::vector<std::string> extraArgs_;
    std::filesystem::path out_;
    VirtualDisplay display_;
    ChildProcess game_;
    unsigned long window_ = 0;
};

// Where things are on the design canvas (origin bottom-left). Buttons are sampled on their
// lower half, away from the caption.
// The three panels side by side, their one ACCEPT beneath them greyed until every switch is on.
constexpr float kGateX[3] = {335, 960, 1585};
constexpr float kGateToggleY = 320;
constexpr Point kGateAccept{960, 120};
constexpr Point kGateAcceptBody{960, 90};
constexpr Point kGuestButton{1270, 210};
constexpr Point kGuestButtonBody{1070, 185};
constexpr Point kTitle{960, 870};
constexpr Point kPlayButton{960, 280};
constexpr Point kPlayButtonBody{790, 250};
constexpr Point kLobbyCoin{700, 1005};
constexpr Point kLobbyBar{1100, 1060};
constexpr Point kStatsButton{1340, 1005};
constexpr Point kStock{730, 650};
constexpr Point kDiscardPile{1130, 560};
constexpr Point kUpcardFace{1070, 660};
constexpr Point kPassButtonBody{1360, 540};
constexpr Point kPlayerPanel{330, 150};
constexpr Point kEnemyPanel{330, 900};
constexpr Point kPlayerTimer{100, 72};
constexpr Point kLeaveButton{1800, 1030};
constexpr Point kHandMiddle{960, 160};
constexpr Point kYesButton{790, 390};
constexpr Point kYesButtonBody{730, 365};
constexpr Point kNoButtonBody{1070, 365};
// Lines across the fans: the opponent's at the top, the player's at the bottom.
constexpr float kOpponentFanY = 960;
constexpr float kPlayerFanY = 185;

TEST_F(GameWindowTest, AGuestAcceptsTheTermsPlaysAMoveAndLeavesTheGame) {
    WaitFor("01-terms", [](const WindowPicture& p) {
        for (float x : kGateX)
            if (!DarkPanel(At(p, x, 650))) return false;
        return GreyedOrange(At(p, kGateAcceptBody));
    });
    for (float x : kGateX) Click(x, kGateToggleY);
    WaitFor("02-terms-ticked",
            [](const WindowPicture& p) { return Orange(At(p, kGateAcceptBody)); });
    Click(kGateAccept);  // accepted: the gate is gone
    WaitFor("03-start-screen", [](const WindowPicture& p) {
        return Orange(At(p, kGuestButtonBody)) && Gold(At(p, kTitle)) && Felt(At(p, {150, 600}));
    });
    EXPECT_TRUE(std::filesystem::exists(out_ / "data" / "gin-rummy" / "settings.txt"))
        << "the accepted terms are not remembered in the player's data folder";

    Click(kGuestButton);
    WaitFor("04-lobby", [](const WindowPicture& p) {
        return Orange(At(p, kPlayButtonBody)) && Gold(At(p, kLobbyCoin)) &&
               DarkPanel(At(p, kLobbyBar)) && SecondaryBlue(At(p, kStatsButton));
    });
    ASSERT_TRUE(WaitForLog("guest Login"));

    Click(kPlayButton);
    ASSERT_TRUE(WaitForLog("Następna tura: PassTakeDiscard"));
    const WindowPicture table = WaitFor("05-table-dealt", [](const WindowPicture& p) {
        return ShareAlong(p, kOpponentFanY, 600, 1350, CardBack) > 0.6 &&
               ShareAlong(p, kPlayerFanY, 500, 1450, CardFace) > 0.4 && CardBack(At(p, kStock)) &&
               CardFace(At(p, kUpcardFace)) && Orange(At(p, kPassButtonBody)) &&
               DarkPanel(At(p, kPlayerPanel)) && DarkPanel(At(p, kEnemyPanel)) &&
               TimerGreen(At(p, kPlayerTimer)) && SecondaryBlue(At(p, kLeaveButton));
    });
    EXPECT_GT(ShareAlong(table, kPlayerFanY, 500, 1450, CardFace), 0.4)
        << Describe(At(table, {960, kPlayerFanY}));

    Click(kDiscardPile);  // take the upcard
    ASSERT_TRUE(WaitForLog("Następna tura: Discard"));
    // The hand stays locked for half a second of game time after a pile is pressed, and the
    // card flies in meanwhile.
    ASSERT_TRUE(WaitForGame(2, 1.0));
    WaitFor("06-upcard-taken", [](const WindowPicture& p) {
        return !Orange(At(p, kPassButtonBody)) &&
               ShareAlong(p, kPlayerFanY, 500, 1450, CardFace) > 0.4;
    });
    const int turnsBefore = Count(Log(), "Następna tura: TakeCard");
    Drag(kHandMiddle, kDiscardPile);
    ASSERT_TRUE(WaitForLog("Następna tura: TakeCard", turnsBefore + 1))
        << "the discard was not taken: the opponent's turn did not start";
    WaitFor("07-discarded", [](const WindowPicture& p) {
        return CardFace(At(p, kUpcardFace)) &&
               ShareAlong(p, kOpponentFanY, 600, 1350, CardBack) > 0.6;
    });

    Click(kLeaveButton);
    WaitFor("08-leave-question", [](const WindowPicture& p) {
        return Orange(At(p, kYesButtonBody)) && SecondaryBlue(At(p, kNoButtonBody));
    });
    Click(kYesButton);
    WaitFor("09-back-in-lobby", [](const WindowPicture& p) {
        return Orange(At(p, kPlayButtonBody)) && Gold(At(p, kLobbyCoin));
    });
    EXPECT_TRUE(WaitForLog("GoToGameAreaMainScreen"));
}

}  // namespace

namespace {

// The first deal of this seed gives the player a gin as soon as the upcard is taken.
class GinDealTest : public GameWindowTest {
protected:
    GinDealTest() { extraArgs_ = {"--seed", "277"}; }
};

constexpr Point kKnockButton{1720, 330};
constexpr Point kRoundEndBackground{300, 540};
constexpr Point kResultLobbyBody{650, 365};
constexpr Point kResultNewGameBody{1010, 365};
constexpr Point kResultBalanceCoin{940, 492};

TEST_F(GinDealTest, AGinEndsTheGameWithTheResultPanel) {
    WaitFor("r0-terms", [](const WindowPicture& p) { return GreyedOrange(At(p, kGateAcceptBody)); });
    for (float x : kGateX) Click(x, kGateToggleY);
    WaitFor("r1-terms-ticked", [](const WindowPicture& p) { return Orange(At(p, kGateAcceptBody)); });
    Click(kGateAccept);
    WaitFor("r2-start-screen", [](const WindowPicture& p) { return Orange(At(p, kGuestButtonBody)); });
    Click(kGuestButton);
    WaitFor("r3-lobby", [](const WindowPicture& p) { return Orange(At(p, kPlayButtonBody)); });
    Click(kPlayButton);
    ASSERT_TRUE(WaitForLog("Następna tura: PassTakeDiscard"));
    ASSERT_TRUE(WaitForGame(2, 0.5));
    Click(kDiscardPile);  // the upcard completes the gin
    ASSERT_TRUE(WaitForLog("Następna tura: Discard"));
    // The card flies in and the hand finds its melds; then the button offers the gin.
    ASSERT_TRUE(WaitForGame(2, 1.0));
    Click(kKnockButton);
    ASSERT_TRUE(WaitForLog("Round ended: opening the round end screen", 1, 30));
    ASSERT_TRUE(WaitForGame(2, 0.3));
    Click(kRoundEndBackground);  // hurries the round end to its result
    ASSERT_TRUE(WaitForLog("Round end: skipped to its end"));
    ASSERT_TRUE(WaitForLog("Coins settled: 200 -> 290"));
    WaitFor("r4-result-panel", [](const WindowPicture& p) {
        return Orange(At(p, kResultNewGameBody)) && SecondaryBlue(At(p, kResultLobbyBody)) &&
               Gold(At(p, kResultBalanceCoin)) && ShareAlong(p, 696, 660, 1000, Gold) > 0.05;
    });
}

}  // namespace
