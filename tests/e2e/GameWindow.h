#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/VirtualDisplay.h"
#include "tests/e2e/WindowPicture.h"

// A point of the 1920 x 1080 design canvas, origin bottom-left.
struct DesignPoint {
    float x;
    float y;
};

// The first-launch terms gate: three panels side by side, each with its switch, and one ACCEPT
// beneath them, greyed until every switch is on. Buttons are sampled on their lower half (the
// body), away from the caption.
constexpr float kGateX[3] = {335, 960, 1585};
constexpr float kGateToggleY = 320;
constexpr DesignPoint kGateAccept{960, 120};
constexpr DesignPoint kGateAcceptBody{960, 90};
// The start screen's way in as a guest.
constexpr DesignPoint kGuestButton{1270, 210};
// The sign-in overlay's panels and the message popup, centred on the canvas (960, 540).
constexpr DesignPoint kSignInButton{650, 210};
constexpr DesignPoint kLoginEmail{960, 730};
constexpr DesignPoint kLoginPassword{960, 620};
constexpr DesignPoint kLoginSubmit{960, 490};
constexpr DesignPoint kToRegister{745, 360};
constexpr DesignPoint kRegisterName{960, 790};
constexpr DesignPoint kRegisterEmail{960, 680};
constexpr DesignPoint kRegisterPassword{960, 570};
constexpr DesignPoint kRegisterConfirm{960, 460};
constexpr DesignPoint kRegisterSubmit{745, 310};
constexpr DesignPoint kPopupOk{960, 410};
constexpr DesignPoint kVerifiedButton{960, 320};

// The game's lit and greyed orange buttons as the window shows them.
bool Orange(WindowPicture::Rgb p);
bool GreyedOrange(WindowPicture::Rgb p);
std::string Describe(WindowPicture::Rgb p);

std::string ReadFile(const std::filesystem::path& file);
// How often `piece` occurs in `text`.
int Occurrences(const std::string& text, const std::string& piece);

// The window tests' common ground: the real gin-rummy in a virtual X display of its own (Xvfb),
// driven by the mouse and keyboard through xdotool, with a fresh data and settings folder, its
// log in a file and its frames and game time in --frame-file. A test's steps wait on what the
// game does (its log, its frames, the window's pictures), never on the wall clock alone: a busy
// machine stretches the game's frames, not its game time.
class GameWindow : public ::testing::Test {
protected:
    struct Launch {
        // The test's output folder: GIN_E2E_OUT_DIR followed by this.
        std::string folderSuffix;
        int width = 1280;
        int height = 720;
        // Programs needed besides Xvfb and xdotool, and the Debian packages that bring them all,
        // for the reason given when the test skips itself.
        std::vector<std::string> tools;
        std::string packages = "xvfb, xdotool";
        std::vector<std::string> arguments;
        // The longest any one step may take.
        double stepSeconds = 30;
    };

    // Skips the test when a program is missing; otherwise starts the display and the game and
    // finds its window (a fatal failure when one does not come up). `prepare` runs first on
    // the fresh output folder.
    void Start(const Launch& launch, const std::function<void()>& prepare = {});
    // The game ends with status 0; its frame time figures (--stats) are printed.
    void TearDown() override;
    // The player quits (the game ends with status 0) and starts the game again on the same data
    // and settings folders; the earlier run's log is kept as game-<n>.log.
    void Restart();

    std::string Log() const;
    WindowPicture Picture();
    // The window pixel of a design point, through the letterbox of the window as it is.
    static std::pair<int, int> Pixel(const WindowPicture& picture, DesignPoint at);
    static WindowPicture::Rgb At(const WindowPicture& picture, DesignPoint at);
    // The share of points along a horizontal line of the design canvas that pass `is`.
    static double ShareAlong(const WindowPicture& picture, float y, float fromX, float toX,
                             const std::function<bool(WindowPicture::Rgb)>& is);

    // A click, then the frames in which the game takes it; the window's picture after each
    // click is kept (step-N.png) to see where a run went astray.
    void Click(DesignPoint at);
    // A finger's drag: press, moves, release, each step confirmed at the X server and then
    // given frames of the game's own, as a finger moves over the glass.
    void Drag(DesignPoint from, DesignPoint to);
    // Waits for the terms gate, switches every switch on, waits for ACCEPT to light, accepts.
    void AcceptTheTerms();
    // Clicks into the field and types `text`.
    void TypeInto(DesignPoint field, const std::string& text);
    // The built-in server's outbox, and the text of the one mail it wrote there (waited for).
    std::filesystem::path Outbox() const { return out_ / "data" / "gin-rummy" / "outbox"; }
    std::string WaitForMail();
    // A new player as the window has it: registers, follows the mailed link (an HTTP GET, as a
    // browser would), signs in, and closes the greeting once the record is loaded.
    void RegisterAndSignIn(const std::string& name, const std::string& email,
                           const std::string& password);

    // Waits until the window shows what `shows` asks for; saves the picture as `name`.png.
    WindowPicture WaitFor(const std::string& name,
                          const std::function<bool(const WindowPicture&)>& shows);
    // Waits until `file` holds `piece` at least `times` times.
    bool WaitForText(const std::filesystem::path& file, const std::string& piece, int times = 1);
    bool WaitForLog(const std::string& piece, int times = 1);
    // Waits until the game has drawn `frames` more frames (two: one that surely began after the
    // input just sent, and one to draw what it did) and `seconds` more game time, counted from
    // the frame the game has written by now.
    bool WaitForGame(int frames, double seconds = 0);

    std::filesystem::path out_;
    double stepSeconds_ = 30;
    VirtualDisplay display_;
    ChildProcess game_;
    unsigned long window_ = 0;

private:
    void KeepStepPicture();
    void LaunchGame();

    int steps_ = 0;
    int restarts_ = 0;
    std::vector<std::string> args_;
};
