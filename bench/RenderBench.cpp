// gin_render_bench: what drawing the table costs in a window with SDL's software renderer.
//
// Builds the table of app/TableSceneBuilder, plays it into the middle of a round (the deal, the
// upcard offer and a few turns, the human's seat played by touches) and draws it at 1920 x 1080:
//   - start-up: from entering main to the first frame drawn and presented (goal: at most 250 ms);
//   - the resting mid-game table drawn again and again and live play (frames stepped and
//     drawn while cards fly, the timers run and the bot moves; goal: at most 8 ms a frame),
//     kept (only what changed, from prepared copies: the game's way with this renderer);
//   - the resident memory after that (goal: at most 100 MB);
//   - the same drawn plain (every step every frame, as with a graphics card and as this
//     renderer drew before), and how far the plain and the kept picture of a frame lie apart.
// Drawing time includes waiting until queued commands are really rasterized; presenting is
// measured apart. Without a display (no DISPLAY / no X server) it says so and exits 0.
//
//   gin_render_bench [--frames N] [--live-frames N] [--plain-live-frames N] [--seed N]
//                    [--size WxH] [--screenshot FILE] [--renderer NAME] [--verbose]
// --screenshot FILE also writes FILE-plain and FILE-diff beside it; --verbose lists the live
// frames over 8 ms; --renderer auto leaves the choice to the window, as the game does.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/GameIdentity.h"
#include "app/TableSceneBuilder.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SmartTouchHuman.h"
#include "app/sim/TableTouch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WindowOptions.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlPng.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWindow.h"
#include "match/GameData.h"
#include "match/GameManager.h"
#include "rules/Bid.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
// Game time played before measuring: the deal, the upcard offer and several turns.
constexpr float kMidGameSeconds = 20;

struct Options {
    int frames = 60;
    int liveFrames = 600;
    int plainLiveFrames = 120;
    bool verbose = false;
    int32_t seed = 1;
    int width = 1920;
    int height = 1080;
    std::string screenshot;
    std::string renderer = "software";
};

bool ParseSize(const std::string& text, int& width, int& height) {
    return std::sscanf(text.c_str(), "%dx%d", &width, &height) == 2 && width > 0 && height > 0;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--frames" && hasValue)
            options.frames = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--live-frames" && hasValue)
            options.liveFrames = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--plain-live-frames" && hasValue)
            options.plainLiveFrames = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--verbose")
            options.verbose = true;
        else if (arg == "--seed" && hasValue)
            options.seed = std::atoi(argv[++i]);
        else if (arg == "--size" && hasValue) {
            if (!ParseSize(argv[++i], options.width, options.height)) return false;
        } else if (arg == "--screenshot" && hasValue)
            options.screenshot = argv[++i];
        else if (arg == "--renderer" && hasValue)
            options.renderer = argv[++i];
        else
            return false;
    }
    return true;
}

double Milliseconds(Stopwatch::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(share * static_cast<double>(values.size() - 1))];
}

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 where there is none.
long StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::atol(line.c_str() + field.size() + 1);
    return -1;
}

// The table, stepped headless as the window steps it, with the human's seat played by touches.
class Table {
public:
    explicit Table(int32_t seed) : table_(Build(scene_, seed)), touch_(scene_) {
        human_.emplace(table_, touch_, probe_);
        scene_.MakeCurrent();
        table_.gameManager->StartNewGame(GameType::Quick, Bid(),
                                         GameData(seed, "bot", std::nullopt, 0, 0, true, true));
    }

    bool Playing() const {
        const GamePhase phase = table_.gameManager->gamePhase();
        return phase != GamePhase::RoundEnded && phase != GamePhase::GameEnded;
    }

    void Frame() {
        human_->BeforeFrame();
        touch_.Feed();
        scene_.Step(kFrame);
    }

    // False when the round ended before.
    bool PlayFor(float seconds) {
        for (float t = 0; t < seconds && Playing(); t += kFrame) Frame();
        return Playing();
    }

    const engine::Scene& scene() const { return scene_; }

private:
    // Every free draw (names, tilts of discards, the bot's choices and delays) follows the seed
    // too: every run plays and draws the same game, so two builds can be compared.
    static TableScene Build(engine::Scene& scene, int32_t seed) {
        scene.random().Seed(seed);
        return TableSceneBuilder::Build(scene);
    }

    MeldProbe probe_;
    engine::Scene scene_;
    TableScene table_;
    TableTouch touch_;
    std::optional<SmartTouchHuman> human_;
};

// The window the table is drawn in, each step timed.
struct Screen {
    std::unique_ptr<engine::SdlScreen> sdl;

    bool Open(const Options& options, std::string& error) {
        engine::WindowOptions windowOptions = GameIdentity::Window("drawing benchmark");
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.vsync = false;
        // "auto": no driver named, the window picks as the game's window does.
        const std::string driver = options.renderer == "auto" ? "" : options.renderer;
        sdl = engine::SdlScreen::Open(windowOptions, driver, error);
        return sdl != nullptr;
    }

    engine::SdlRenderer& renderer() { return sdl->renderer(); }
    int width() const { return sdl->width(); }
    int height() const { return sdl->height(); }

    // Milliseconds to draw the scene, the queued commands rasterized.
    double Draw(const engine::Scene& scene) {
        const auto start = Stopwatch::now();
        sdl->Draw(scene);
        return Milliseconds(Stopwatch::now() - start);
    }

    double Present() {
        const auto start = Stopwatch::now();
        sdl->Present();
        return Milliseconds(Stopwatch::now() - start);
    }
};

void PrintFigures(const char* what, const std::vector<double>& values) {
    if (values.empty()) return;
    std::printf("%-34s median %7.2f ms  min %7.2f  p95 %7.2f  max %7.2f  (%zu frames)\n", what,
                Percentile(values, 0.5), Percentile(values, 0), Percentile(values, 0.95),
                Percentile(values, 1), values.size());
}

// The drawn frame's pixels, 0xAARRGGBB.
struct Frame {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

Frame ReadFrame(Screen& screen) {
    return {screen.width(), screen.height(), screen.sdl->ReadPixels()};
}

void SavePng(const Frame& frame, const std::string& path) {
    std::string error;
    if (engine::SdlPng::SaveArgb(path, frame.width, frame.height, frame.pixels.data(), error))
        std::printf("saved %s\n", path.c_str());
    else
        std::printf("cannot save %s: %s\n", path.c_str(), error.c_str());
}

// How far two pictures of one table lie apart; `diffPath` (when given) gets the differences,
// four times amplified, as a grey picture.
void Compare(const Frame& a, const Frame& b, const std::string& diffPath) {
    if (a.pixels.empty() || a.pixels.size() != b.pixels.size()) {
        std::printf("pictures: cannot be compared\n");
        return;
    }
    Frame diff{a.width, a.height, std::vector<uint32_t>(a.pixels.size())};
    double sum = 0;
    size_t visible = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i) {
        int largest = 0;
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = std::abs(static_cast<int>(a.pixels[i] >> shift & 0xFF) -
                                   static_cast<int>(b.pixels[i] >> shift & 0xFF));
            sum += d;
            largest = std::max(largest, d);
        }
        if (largest > 48) ++visible;
        const auto grey = static_cast<uint32_t>(std::min(255, largest * 4));
        diff.pixels[i] = 0xFF000000u | grey << 16 | grey << 8 | grey;
    }
    const auto count = static_cast<double>(a.pixels.size());
    std::printf(
        "pictures, plain vs kept: mean difference %.2f of 255 per channel, %.2f%% of the "
        "pixels differ by more than 48 (edges: nearest texel vs filtered)\n",
        sum / (count * 3), 100.0 * static_cast<double>(visible) / count);
    if (!diffPath.empty()) SavePng(diff, diffPath);
}

std::string WithSuffix(const std::string& path, const std::string& suffix) {
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos) return path + suffix;
    return path.substr(0, dot) + suffix + path.substr(dot);
}

// Frames of play, stepped and drawn as the window does; slow ones are listed when asked.
std::vector<double> PlayLive(Screen& screen, std::unique_ptr<Table>& table, int32_t& seed,
                             int frames, bool verbose, std::vector<double>* presents) {
    std::vector<double> draws;
    for (int i = 0; i < frames; ++i) {
        if (!table->Playing()) table = std::make_unique<Table>(++seed);
        table->Frame();
        const int64_t copiesBefore = screen.renderer().madeCopies();
        draws.push_back(screen.Draw(table->scene()));
        if (presents) presents->push_back(screen.Present());
        const engine::SdlRenderer::Counts counts = screen.renderer().counts();
        if (verbose && draws.back() > 8)
            std::printf("  frame %4d: %6.2f ms, %5.1f%% of the window redrawn, %lld copies made\n",
                        i, draws.back(),
                        100.0 * static_cast<double>(counts.redrawnPixels) /
                            (static_cast<double>(screen.width()) * screen.height()),
                        static_cast<long long>(screen.renderer().madeCopies() - copiesBefore));
    }
    return draws;
}

int Run(const Options& options, Stopwatch::time_point processStart) {
    Screen screen;
    std::string error;
    if (!screen.Open(options, error)) {
        std::printf(
            "gin_render_bench: skipped, no window could be opened (%s); run it under a "
            "display, e.g. Xvfb :96 -screen 0 1920x1080x24 & DISPLAY=:96\n",
            error.c_str());
        return 0;
    }
    auto table = std::make_unique<Table>(options.seed);
    table->Frame();
    screen.Draw(table->scene());
    screen.Present();
    const double startup = Milliseconds(Stopwatch::now() - processStart);

    // A round that ends early (a quick knock) is replaced by the next seed's.
    int32_t seed = options.seed;
    while (!table->PlayFor(kMidGameSeconds)) table = std::make_unique<Table>(++seed);

    // The game's own way first: the first kept frame draws all and makes the copies, the
    // resting ones after it find everything in place, and live play changes what it changes.
    const double keptFirst = screen.Draw(table->scene());
    const engine::SdlRenderer::Counts counts = screen.renderer().counts();
    std::vector<double> keptResting;
    for (int i = 0; i < options.frames; ++i) keptResting.push_back(screen.Draw(table->scene()));
    std::vector<double> presents;
    const std::vector<double> live =
        PlayLive(screen, table, seed, options.liveFrames, options.verbose, &presents);
    // What the game holds; the plain drawing below makes textures of its own.
    const double residentMb = static_cast<double>(StatusKilobytes("VmRSS")) / 1024;
    const double peakMb = static_cast<double>(StatusKilobytes("VmHWM")) / 1024;
    const double picturesMb = static_cast<double>(screen.sdl->textures().bytes()) / (1 << 20);
    const double keptMb = static_cast<double>(screen.renderer().keptBytes()) / (1 << 20);

    // One frame drawn both ways, for the picture and the time of the plain way: every step,
    // every frame, as with a graphics card and as this renderer drew before it kept frames.
    screen.Draw(table->scene());
    const Frame keptFrame = ReadFrame(screen);
    screen.renderer().SetPlainDrawing(true);
    std::vector<double> plainResting;
    for (int i = 0; i < options.frames; ++i) plainResting.push_back(screen.Draw(table->scene()));
    const Frame plainFrame = ReadFrame(screen);
    if (!options.screenshot.empty()) {
        SavePng(plainFrame, WithSuffix(options.screenshot, "-plain"));
        SavePng(keptFrame, options.screenshot);
    }
    const std::vector<double> plainLive =
        PlayLive(screen, table, seed, options.plainLiveFrames, false, nullptr);
    screen.renderer().SetPlainDrawing(false);

    const std::string videoDriver = engine::SdlScreen::VideoDriver();
    std::printf(
        "renderer %s at %dx%d on the %s video driver, seed %d; the mid-game frame: %d "
        "graphics\n",
        screen.sdl->window().rendererName().c_str(), screen.width(), screen.height(),
        videoDriver.c_str(), seed, counts.graphics);
    std::printf("start-up to the first presented frame: %.1f ms (goal: at most 250)\n", startup);
    std::printf("%-34s %7.2f ms (draws all, makes the copies)\n", "draw, first kept frame",
                keptFirst);
    PrintFigures("draw, resting table, kept", keptResting);
    PrintFigures("draw, live play, kept (goal <= 8)", live);
    const auto slow = std::count_if(live.begin(), live.end(), [](double ms) { return ms > 8; });
    std::printf("%-34s %lld of %zu\n", "  frames over 8 ms", static_cast<long long>(slow),
                live.size());
    PrintFigures("present", presents);
    std::printf(
        "resident memory after live play: %.1f MB, %.1f MB at most (goal: at most 100); "
        "pictures %.1f MB, prepared copies %.1f MB\n",
        residentMb, peakMb, picturesMb, keptMb);
    PrintFigures("draw, resting table, plain", plainResting);
    PrintFigures("draw, live play, plain", plainLive);
    Compare(plainFrame, keptFrame,
            options.screenshot.empty() ? "" : WithSuffix(options.screenshot, "-diff"));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Stopwatch::now();
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--frames N] [--live-frames N] [--plain-live-frames N] "
                     "[--seed N] [--size WxH] [--screenshot FILE] [--renderer NAME] "
                     "[--verbose]\n",
                     argv[0]);
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    GameIdentity::Install();
    return Run(options, processStart);
}
