// gin_render_bench: what drawing the table costs in a window with SDL's software renderer.
//
// Builds the table of app/TableSceneBuilder, plays it into the middle of a round (the deal, the
// upcard offer and a few turns, the human's seat played by touches) and draws it at 1920 x 1080:
//   - start-up: from entering main to the first frame drawn and presented (goal: under 300 ms);
//   - a resting table: the same mid-game frame drawn again and again (goal: at most 8 ms);
//   - live play: frames stepped and drawn while cards fly, the timers run and the bot moves;
//   - the resident memory at the end (goal: under 150 MB).
// Drawing time includes SDL_RenderFlush, so queued commands are really rasterized; presenting
// is measured apart. Without a display (no DISPLAY / no X server) it says so and exits 0.
//
//   gin_render_bench [--frames N] [--live-frames N] [--seed N] [--size WxH]
//                    [--screenshot FILE] [--renderer NAME]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/TableSceneBuilder.h"
#include "app/sim/MeldProbe.h"
#include "app/sim/SmartTouchHuman.h"
#include "app/sim/TableTouch.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WindowOptions.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWindow.h"
#include "match/GameManager.h"
#include "rules/Bid.h"
#include "rules/GameData.h"

namespace {

using Stopwatch = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
// Game time played before measuring: the deal, the upcard offer and several turns.
constexpr float kMidGameSeconds = 20;

struct Options {
    int frames = 60;
    int liveFrames = 300;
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
    explicit Table(int32_t seed) : table_(TableSceneBuilder::Build(scene_)), touch_(scene_) {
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
    MeldProbe probe_;
    engine::Scene scene_;
    TableScene table_;
    TableTouch touch_;
    std::optional<SmartTouchHuman> human_;
};

// Everything the window needs to draw, in the order SdlApp opens it.
struct Screen {
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlTextures> textures;
    std::unique_ptr<engine::SdlText> text;
    std::unique_ptr<engine::SdlRenderer> renderer;

    ~Screen() {
        renderer.reset();
        text.reset();
        textures.reset();
        if (window) {
            window.reset();
            TTF_Quit();
            IMG_Quit();
        }
        SDL_Quit();
    }

    bool Open(const Options& options) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, options.renderer.c_str());
        engine::WindowOptions windowOptions;
        windowOptions.title = "Gin Rummy - drawing benchmark";
        windowOptions.width = options.width;
        windowOptions.height = options.height;
        windowOptions.vsync = false;
        window = engine::SdlWindow::Open(windowOptions);
        if (!window) return false;
        IMG_Init(IMG_INIT_PNG);
        textures = std::make_unique<engine::SdlTextures>(
            window->renderer(), engine::SdlApp::FindAssetDir(windowOptions));
        textures->RegisterSprites();
        text = std::make_unique<engine::SdlText>(window->renderer());
        renderer = std::make_unique<engine::SdlRenderer>(*window, *textures, *text);
        return true;
    }

    // Milliseconds to draw the scene, the queued commands rasterized.
    double Draw(const engine::Scene& scene) {
        const auto start = Stopwatch::now();
        renderer->Draw(scene);
        SDL_RenderFlush(window->renderer());
        return Milliseconds(Stopwatch::now() - start);
    }

    double Present() {
        const auto start = Stopwatch::now();
        SDL_RenderPresent(window->renderer());
        return Milliseconds(Stopwatch::now() - start);
    }
};

void PrintFigures(const char* what, const std::vector<double>& values) {
    std::printf("%-28s median %7.2f ms   min %7.2f   p95 %7.2f   max %7.2f   (%zu frames)\n", what,
                Percentile(values, 0.5), Percentile(values, 0), Percentile(values, 0.95),
                Percentile(values, 1), values.size());
}

int Run(const Options& options, Stopwatch::time_point processStart) {
    Screen screen;
    if (!screen.Open(options)) {
        std::printf("gin_render_bench: skipped, no window could be opened (%s); run it under a "
                    "display, e.g. Xvfb :96 -screen 0 1920x1080x24 & DISPLAY=:96\n",
                    SDL_GetError());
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

    std::vector<double> resting;
    for (int i = 0; i < options.frames; ++i) resting.push_back(screen.Draw(table->scene()));
    const engine::SdlRenderer::Counts counts = screen.renderer->counts();
    if (!options.screenshot.empty() && screen.window->SaveFrame(options.screenshot))
        std::printf("saved the mid-game frame to %s\n", options.screenshot.c_str());
    std::vector<double> presents{screen.Present()};

    std::vector<double> live;
    std::vector<double> liveStep;
    for (int i = 0; i < options.liveFrames; ++i) {
        if (!table->Playing()) table = std::make_unique<Table>(++seed);
        const auto start = Stopwatch::now();
        table->Frame();
        liveStep.push_back(Milliseconds(Stopwatch::now() - start));
        live.push_back(screen.Draw(table->scene()));
        presents.push_back(screen.Present());
    }

    std::printf("renderer %s at %dx%d, seed %d; the resting frame: %d graphics, %d triangles\n",
                screen.window->rendererName().c_str(), options.width, options.height, seed,
                counts.graphics, counts.triangles);
    std::printf("start-up to the first presented frame: %.1f ms (goal: under 300)\n", startup);
    PrintFigures("draw, resting mid-game", resting);
    if (!live.empty()) {
        PrintFigures("draw, live play", live);
        PrintFigures("scene step, live play", liveStep);
    }
    PrintFigures("present", presents);
    std::printf("resident memory: %.1f MB now, %.1f MB at most (goal: under 150)\n",
                static_cast<double>(StatusKilobytes("VmRSS")) / 1024,
                static_cast<double>(StatusKilobytes("VmHWM")) / 1024);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Stopwatch::now();
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--frames N] [--live-frames N] [--seed N] [--size WxH] "
                     "[--screenshot FILE] [--renderer NAME]\n",
                     argv[0]);
        return 2;
    }
    engine::Log::SetConsoleEnabled(false);
    return Run(options, processStart);
}
