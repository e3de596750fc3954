/*
 * Drives a real game process in a virtual X display, the shared base of the window tests. Input
 * goes out through the display as window pixels mapped from design points. Its effect is then
 * awaited by polling three things the game leaves behind: its log, its frame file and captures of
 * its window. Start has to come first, since it sets the output folder, the step limit and the
 * window id that the other methods use. Waits that run out record a test failure themselves, so
 * callers that drop their result still fail the test.
 */
#include "tests/e2e/GameWindow.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <thread>

#include <httplib.h>

#include "engine/FrameFile.h"
#include "engine/Letterbox.h"

namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point After(double seconds) {
    return Clock::now() +
           std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// Moves of a drag, each in frames of its own.
constexpr int kDragMoves = 12;

}  // namespace

// Red must exceed 200 here and stay below 150 in GreyedOrange, so no pixel passes both and a wait
// for the lit button cannot end on the greyed one.
bool Orange(WindowPicture::Rgb p) {
    return p.r > 200 && p.g > 100 && p.g < 215 && p.b < 110;
}

bool GreyedOrange(WindowPicture::Rgb p) {
    // The last condition keeps greys and browns out: (120,80,30) passes, while (100,80,30) fails
    // because 100 is not above 105.
    return p.r > 90 && p.r < 150 && p.g > 45 && p.g < 110 && p.b < 60 && p.r > p.g + 25;
}

std::string Describe(WindowPicture::Rgb p) {
    return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

// A file that is missing gives an empty string, not an error, which lets the polling waits read a
// log before it exists.
std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int Occurrences(const std::string& text, const std::string& piece) {
    int count = 0;
    // The search resumes one character after the last hit, so overlapping hits count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1))
        ++count;
    return count;
}

// A skip or a failed ASSERT returns from this function only, so code placed after Start in a
// fixture's SetUp still runs.
void GameWindow::Start(const Launch& launch, const std::function<void()>& prepare) {
    std::vector<std::string> tools = {"Xvfb", "xdotool"};
    tools.insert(tools.end(), launch.tools.begin(), launch.tools.end());
    for (const std::string& tool : tools)
        if (!ChildProcess::Which(tool))
            GTEST_SKIP() << tool << " is not installed; this window test needs the Debian "
                         << "packages " << launch.packages;
    if (!std::filesystem::exists(GIN_RUMMY_PATH))
        GTEST_SKIP() << "the game is not built at " << GIN_RUMMY_PATH;
    stepSeconds_ = launch.stepSeconds;
    // The suffix is joined to the folder's own name, not added as a subfolder.
    out_ = std::string(GIN_E2E_OUT_DIR) + launch.folderSuffix;
    // The old folder goes before `prepare` runs, so whatever that callback puts there survives
    // until the game starts.
    std::filesystem::remove_all(out_);
    std::filesystem::create_directories(out_ / "data");
    std::filesystem::create_directories(out_ / "config");
    if (prepare) prepare();

    std::string error;
    ASSERT_TRUE(display_.Start(out_ / "xvfb.log", error)) << error;
    // Kept in a member because Restart launches the game again with the same arguments.
    args_ = {GIN_RUMMY_PATH, "--size",
             std::to_string(launch.width) + "x" + std::to_string(launch.height), "--frame-file",
             (out_ / "frames.txt").string()};
    args_.insert(args_.end(), launch.arguments.begin(), launch.arguments.end());
    // A first launch: fresh data and settings folders of the test's own.
    LaunchGame();
}

void GameWindow::Restart() {
    const std::optional<int> status = game_.Stop();
    // A game that had to be killed gives no status, which differs from 0 and fails here too.
    ASSERT_EQ(status, std::optional<int>(0)) << Log();
    // Moved away so that text logged by the earlier run cannot satisfy a WaitForLog meant for the
    // new one.
    std::filesystem::rename(out_ / "game.log",
                            out_ / ("game-" + std::to_string(++restarts_) + ".log"));
    // A leftover file would give WaitForGame the old run's last frame as its start: after frame
    // 900, a wait for 2 frames would last until the new run reached 902.
    std::filesystem::remove(out_ / "frames.txt");
    LaunchGame();
}

void GameWindow::LaunchGame() {
    // The software renderer and the dummy audio driver let the game run without a graphics card or
    // sound device.
    ASSERT_TRUE(game_.Start(args_,
                            {{"DISPLAY", display_.name()},
                             {"XDG_DATA_HOME", (out_ / "data").string()},
                             {"XDG_CONFIG_HOME", (out_ / "config").string()},
                             {"SDL_RENDER_DRIVER", "software"},
                             {"SDL_AUDIODRIVER", "dummy"}},
                            out_ / "game.log"));
    const auto window = display_.FindWindow("Gin Rummy", stepSeconds_);
    ASSERT_TRUE(window.has_value()) << "no game window; log:\n" << Log();
    // Set anew on every launch, as the id found for an earlier process does not belong to this
    // one.
    window_ = *window;
}

void GameWindow::TearDown() {
    if (IsSkipped()) return;
    const std::optional<int> status = game_.Stop();
    // The game is stopped in any case, but after a fatal failure its exit status is not judged,
    // which keeps the first failure in view.
    if (HasFatalFailure()) return;
    EXPECT_EQ(status, std::optional<int>(0)) << Log();
    const std::string log = Log();
    const size_t figures = log.find("ms per frame");
    if (figures != std::string::npos)
        std::printf("%s\n", log.substr(log.rfind('\n', figures) + 1).c_str());
}

std::string GameWindow::Log() const {
    return ReadFile(out_ / "game.log");
}

// A failed capture is recorded without ending the test, and the caller gets a default-constructed
// picture.
WindowPicture GameWindow::Picture() {
    std::optional<WindowPicture> picture = display_.Capture(window_);
    if (!picture) ADD_FAILURE() << "the window could not be captured";
    return picture.value_or(WindowPicture{});
}

std::pair<int, int> GameWindow::Pixel(const WindowPicture& picture, DesignPoint at) {
    // Uses the size of the picture handed in, so the mapping follows the window as it was when
    // captured.
    const engine::Letterbox box({1920, 1080}, picture.width, picture.height);
    const engine::Vector2 pixel = box.DesignToWindow({at.x, at.y});
    return {static_cast<int>(pixel.x), static_cast<int>(pixel.y)};
}

WindowPicture::Rgb GameWindow::At(const WindowPicture& picture, DesignPoint at) {
    const auto [x, y] = Pixel(picture, at);
    return picture.At(x, y);
}

// Dividing by kSamples - 1 puts samples on both ends of the line. The share moves in steps of
// 1/60: 36 hits give 0.6, which does not pass a test for more than 0.6, and 37 do.
double GameWindow::ShareAlong(const WindowPicture& picture, float y, float fromX, float toX,
                              const std::function<bool(WindowPicture::Rgb)>& is) {
    int hits = 0;
    constexpr int kSamples = 60;
    for (int i = 0; i < kSamples; ++i)
        hits += is(At(picture, {fromX + (toX - fromX) * i / (kSamples - 1), y})) ? 1 : 0;
    return static_cast<double>(hits) / kSamples;
}

void GameWindow::Click(DesignPoint at) {
    const auto [x, y] = Pixel(Picture(), at);
    ASSERT_TRUE(display_.Click(window_, x, y));
    WaitForGame(3, 0.2);
    KeepStepPicture();
}

void GameWindow::Drag(DesignPoint from, DesignPoint to) {
    const WindowPicture picture = Picture();
    const auto [x0, y0] = Pixel(picture, from);
    const auto [x1, y1] = Pixel(picture, to);
    // Each step reaches the X server before the game's frames are counted for it: counted from
    // when xdotool was started, a loaded server could still hold the press when the release
    // came, and the game would see a tap.
    ASSERT_TRUE(display_.Press(window_, x0, y0));
    ASSERT_TRUE(WaitForGame(2));
    for (int i = 1; i <= kDragMoves; ++i) {
        // Multiplying before dividing keeps the integer steps even and lands the last move exactly
        // on the target: from 100 to 160 the moves go 105, 110 and so on to 160.
        ASSERT_TRUE(display_.MoveTo(window_, x0 + (x1 - x0) * i / kDragMoves,
                                    y0 + (y1 - y0) * i / kDragMoves));
        ASSERT_TRUE(WaitForGame(2));
    }
    ASSERT_TRUE(WaitForGame(3));
    ASSERT_TRUE(display_.Release());
    WaitForGame(3, 0.2);
    KeepStepPicture();
}

void GameWindow::AcceptTheTerms() {
    WaitFor("terms", [](const WindowPicture& p) { return GreyedOrange(At(p, kGateAcceptBody)); });
    for (const float x : kGateX) Click({x, kGateToggleY});
    WaitFor("terms-ticked", [](const WindowPicture& p) { return Orange(At(p, kGateAcceptBody)); });
    Click(kGateAccept);
}

std::string GameWindow::WaitForMail() {
    const auto deadline = After(stepSeconds_);
    while (Clock::now() < deadline) {
        std::error_code error;
        // With the error code given, an outbox that does not exist yet yields an empty loop, and
        // the next round tries again.
        for (const auto& entry : std::filesystem::directory_iterator(Outbox(), error)) {
            const std::string name = entry.path().filename().string();
            // Dot files are passed over. The first match wins in whatever order the directory
            // lists them, so this counts on a single mail being there.
            if (name.find("-mail-") != std::string::npos && name.front() != '.')
                return ReadFile(entry.path());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "no mail in " << Outbox() << " within " << stepSeconds_ << " s:\n" << Log();
    return {};
}

void GameWindow::RegisterAndSignIn(const std::string& name, const std::string& email,
                                   const std::string& password) {
    Click(kSignInButton);
    Click(kToRegister);
    TypeInto(kRegisterName, name);
    TypeInto(kRegisterEmail, email);
    TypeInto(kRegisterPassword, password);
    TypeInto(kRegisterConfirm, password);
    Click(kRegisterSubmit);
    // Must stay a named variable: the match results point into this string.
    const std::string mail = WaitForMail();
    std::smatch link;
    ASSERT_TRUE(std::regex_search(
        mail, link,
        std::regex(R"(http://127\.0\.0\.1:(\d+)(/v1/identity/verify-email\?token=\S+))")))
        << mail;
    httplib::Client server("127.0.0.1", std::stoi(link[1].str()));
    server.set_connection_timeout(5);
    server.set_read_timeout(5);
    const httplib::Result verified = server.Get(link[2].str());
    // The result is empty when no answer came, so it is tested before the status is read.
    ASSERT_TRUE(verified && verified->status == 200) << "the verification link did not answer";
    WaitForGame(10, 0.5);  // the sent-mail message pops up once the answer is in
    Click(kPopupOk);
    Click(kVerifiedButton);
    TypeInto(kLoginEmail, email);
    TypeInto(kLoginPassword, password);
    Click(kLoginSubmit);
    ASSERT_TRUE(WaitForLog("All Default"));  // the record is made; the greeting shows
    WaitForGame(10, 0.3);
    Click(kPopupOk);
}

void GameWindow::TypeInto(DesignPoint field, const std::string& text) {
    Click(field);
    ASSERT_TRUE(display_.Type(text));
    WaitForGame(3, 0.1);
}

WindowPicture GameWindow::WaitFor(const std::string& name,
                                  const std::function<bool(const WindowPicture&)>& shows) {
    const auto deadline = After(stepSeconds_);
    WindowPicture picture;
    // The window is looked at once even with no time left, and the last picture is saved whether
    // or not it matched.
    do {
        picture = Picture();
        if (shows(picture)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (Clock::now() < deadline);
    picture.SavePng(out_ / (name + ".png"));
    // Not fatal: the test goes on after a miss. `shows` runs a second time on the same picture, so
    // it should depend on nothing else.
    EXPECT_TRUE(shows(picture)) << name << " did not show within " << stepSeconds_ << " s; see "
                                << (out_ / (name + ".png")) << "\nlog:\n"
                                << Log();
    return picture;
}

bool GameWindow::WaitForText(const std::filesystem::path& file, const std::string& piece,
                             int times) {
    const auto deadline = After(stepSeconds_);
    // Counts over the whole file, so text from an earlier step ends the wait at once. To await a
    // new occurrence, pass the earlier count plus one as `times`.
    while (Occurrences(ReadFile(file), piece) < times) {
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << "no \"" << piece << "\" (" << times << " times) in " << file
                          << " within " << stepSeconds_ << " s; game log:\n"
                          << Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool GameWindow::WaitForLog(const std::string& piece, int times) {
    return WaitForText(out_ / "game.log", piece, times);
}

bool GameWindow::WaitForGame(int frames, double seconds) {
    const std::filesystem::path file = out_ / "frames.txt";
    // One deadline covers both loops, the wait for a first reading and the wait for progress.
    const auto deadline = After(stepSeconds_);
    // Counted from a reading of the file, never from none: a reading taken while the game
    // rewrites the file has no frame, and counting from frame 0 would end the wait at once.
    std::optional<engine::FrameFile::Progress> start;
    while (!(start = engine::FrameFile::Read(file))) {
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << "the game wrote no frame to " << file << " within " << stepSeconds_
                          << " s:\n"
                          << Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    while (true) {
        const std::optional<engine::FrameFile::Progress> now = engine::FrameFile::Read(file);
        // Both conditions must hold. From frame 100 at 4.0 s, WaitForGame(3, 0.2) needs frame 103
        // and 4.2 s: at 60 frames a second the time decides, at 10 the frames do. An unreadable
        // file just means another round.
        if (now && now->frame >= start->frame + static_cast<uint64_t>(frames) &&
            now->time >= start->time + seconds)
            return true;
        if (Clock::now() >= deadline) {
            ADD_FAILURE() << "the game drew no " << frames << " frames and " << seconds
                          << " s of game time within " << stepSeconds_ << " s:\n"
                          << Log();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

void GameWindow::KeepStepPicture() {
    // A failed capture is passed over silently and uses up no number. Numbering runs on across
    // Restart.
    if (std::optional<WindowPicture> picture = display_.Capture(window_))
        picture->SavePng(out_ / ("step-" + std::to_string(++steps_) + ".png"));
}
