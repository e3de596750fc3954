/*
 * Carries the game from its command line to its exit status. Main parses the options and calls
 * Run, which opens the window, input and sound, builds the first scene, repeats Frame until it
 * returns false and then closes everything. A frame goes in a fixed order: window events, the
 * scene's step, a waiting scene swap, drawing, then either the screenshot or the present. Scene
 * code reaches the loop through quit_ and pendingScene_, which Frame looks at only at set points,
 * so a scene is not replaced inside its own step.
 */
#include "engine/sdl/SdlApp.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/Assets.h"
#include "engine/FrameFile.h"
#include "engine/FramePacer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteManifest.h"
#include "engine/sdl/SdlAudio.h"
#include "engine/sdl/SdlInput.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlScreen.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

namespace {

double Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double Milliseconds(double seconds) {
    return seconds * 1000;
}

double Mean(const std::vector<double>& values) {
    if (values.empty()) return 0;
    double sum = 0;
    for (double v : values) sum += v;
    return sum / static_cast<double>(values.size());
}

// Takes its own copy to sort. The index is rounded down: of 10 values a share of 0.95 picks index
// 8 (0.95 * 9 = 8.55).
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(share * static_cast<double>(values.size() - 1));
    return values[index];
}

// The name the program was started by, for its messages; "game" when it holds anything but
// plain letters, digits and - _ . (it comes from outside like every argument).
std::string ProgramName(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr) return "game";
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.';
    });
    return plain ? name : "game";
}

}  // namespace

// Seconds spent in each part of a frame, one entry per frame.
struct SdlApp::Stats {
    // A last frame cut short by a quit adds only to `frame`, and the screenshot's adds nothing to
    // `present`, so the lengths can differ by one.
    std::vector<double> step;
    std::vector<double> draw;
    std::vector<double> present;
    std::vector<double> frame;
};

SdlApp::SdlApp(WindowOptions options) : options_(std::move(options)) {}

SdlApp::~SdlApp() {
    Close();
}

int SdlApp::Main(int argc, char** argv, WindowOptions defaults, SceneBuilder firstScene) {
    std::string error;
    if (!defaults.Parse(argc, argv, error)) {
        std::fprintf(stderr, "%s: %s\n", ProgramName(argc, argv).c_str(), error.c_str());
        return 2;
    }
    SdlApp app(std::move(defaults));
    return app.Run(std::move(firstScene));
}

// A folder given by option or variable is taken without looking at the disk; a variable set to
// nothing counts as unset.
std::filesystem::path SdlApp::FindAssetDir(const WindowOptions& options) {
    if (!options.assetDir.empty()) return options.assetDir;
    if (!options.assetDirVariable.empty()) {
        const char* fromEnvironment = std::getenv(options.assetDirVariable.c_str());
        if (fromEnvironment && *fromEnvironment) return fromEnvironment;
    }
    if (char* base = SDL_GetBasePath()) {
        const std::filesystem::path beside = std::filesystem::path(base) / "assets";
        SDL_free(base);
        // Only a folder holding the manifest counts, so an unrelated "assets" there does not hide
        // the fallback below.
        if (std::filesystem::exists(beside / SpriteManifest::kFileName)) return beside;
    }
#ifdef GIN_BUILD_ASSET_DIR
    return GIN_BUILD_ASSET_DIR;
#else
    return "assets";
#endif
}

bool SdlApp::Open() {
    std::string error;
    screen_ = SdlScreen::Open(options_, "", error);
    if (!screen_) return false;
    assetDir_ = screen_->assetDir();
    SdlWindow& window = screen_->window();
    input_ = std::make_unique<SdlInput>(window);
    audio_ = std::make_unique<SdlAudio>(assetDir_);
    AudioOutput::Install(audio_.get());
    // The handler captures `this`, so Close has to take it out again. The renderer's frame number
    // is the one DrawImage hands to the textures with each picture it asks for.
    Assets::Instance().SetUnloadHandler([this] {
        screen_->renderer().ForgetCopies();
        screen_->textures().UnloadNotDrawnSince(screen_->renderer().frame());
    });
    Log::Info("SdlApp: " + std::to_string(screen_->pictureCount()) + " pictures from '" +
              assetDir_.string() + "', drawing with " + window.rendererName() +
              (window.vsync() ? " (vsync)" : ""));
    return true;
}

// Runs at the end of Run and again in the destructor, so each step allows for nothing being open.
// The scene goes first, while sound is still installed; the audio output is uninstalled before its
// object dies, and input_, which refers to screen_'s window, goes before screen_.
void SdlApp::Close() {
    scene_.reset();
    if (audio_) AudioOutput::Install(nullptr);
    if (screen_) Assets::Instance().SetUnloadHandler(nullptr);
    audio_.reset();
    input_.reset();
    screen_.reset();
}

// A second call before the swap replaces the first; an empty builder leaves the scene running.
void SdlApp::LoadScene(SceneBuilder builder) {
    pendingScene_ = std::move(builder);
}

void SdlApp::StartScene(const SceneBuilder& builder) {
    // The old scene goes first, so nothing of it is current while the new one is built.
    scene_.reset();
    scene_ = std::make_unique<Scene>();
    scene_->MakeCurrent();
    builder(*scene_, *this);
}

int SdlApp::Run(SceneBuilder firstScene) {
    if (!Open()) return 1;
    StartScene(firstScene);
    const FramePacer pacer(options_.fps, screen_->window().vsync());
    std::optional<FrameFile> frameFile;
    if (!options_.frameFile.empty()) frameFile.emplace(options_.frameFile);
    Stats stats;
    double last = Now();
    bool running = true;
    while (running) {
        const double start = Now();
        const double delta =
            options_.screenshot() ? kScreenshotStep : FramePacer::SceneDelta(start - last);
        last = start;
        running = Frame(delta, stats);
        if (frameFile)
            frameFile->Write({stats.step.size(), scene_ ? scene_->clock().unscaledTime() : 0.0});
        const double wait = pacer.WaitAfter(Now() - start);
        // Cut to whole milliseconds: with 9.6 ms to spare it asks for 9, so the request does not
        // exceed the wait.
        if (running && wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        stats.frame.push_back(Now() - start);
    }
    // Report reads the renderer and the window, so it has to come before Close.
    if (options_.stats) Report(stats);
    Close();
    return failed_ ? 1 : 0;
}

bool SdlApp::Frame(double delta, Stats& stats) {
    input_->Poll(*scene_);
    if (input_->quitRequested() || quit_) return false;

    const double beforeStep = Now();
    scene_->Step(static_cast<float>(delta));
    if (pendingScene_) {
        // Taken out before it is called: the builder may itself call LoadScene, and clearing
        // afterwards would lose that request.
        SceneBuilder next = std::move(pendingScene_);
        pendingScene_ = nullptr;
        StartScene(next);
    }
    const double beforeDraw = Now();
    screen_->renderer().Draw(*scene_);
    const double beforePresent = Now();
    stats.step.push_back(beforeDraw - beforeStep);
    stats.draw.push_back(beforePresent - beforeDraw);

    // With 0.505 asked for, the frame at 0.5 is taken, since 0.5 + 0.0083 reaches it; the next
    // one, at 0.5167, would be further off.
    const double time = scene_->clock().unscaledTime();
    // Half a step of slack: the frame nearest the asked time, not the one after it.
    if (options_.screenshot() && time + kScreenshotStep / 2 >= options_.screenshotAt) {
        // Saved before presenting, as SDL leaves the back buffer's content undefined afterwards.
        failed_ = !screen_->window().SaveFrame(options_.screenshotPath);
        if (!failed_)
            Log::Info("SdlApp: saved the frame at " + std::to_string(time) + " s to '" +
                      options_.screenshotPath + "'");
        return false;
    }
    screen_->Present();
    stats.present.push_back(Now() - beforePresent);
    return options_.quitAfter <= 0 || time < options_.quitAfter;
}

void SdlApp::Report(const Stats& stats) const {
    // Draw resets the counts, so these are the last drawn frame's, not an average.
    const SdlRenderer::Counts counts = screen_->renderer().counts();
    const SdlWindow& window = screen_->window();
    std::printf("frames %zu, renderer %s%s, %d graphics, %d triangles per frame\n",
                stats.frame.size(), window.rendererName().c_str(), window.vsync() ? " (vsync)" : "",
                counts.graphics, counts.triangles);
    std::printf("ms per frame: step %.3f, draw %.3f, present %.3f, whole %.3f (p95 %.3f)\n",
                Milliseconds(Mean(stats.step)), Milliseconds(Mean(stats.draw)),
                Milliseconds(Mean(stats.present)), Milliseconds(Mean(stats.frame)),
                Milliseconds(Percentile(stats.frame, 0.95)));
}

}  // namespace engine
