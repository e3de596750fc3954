#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/WindowOptions.h"

namespace engine {

class Scene;
class SdlAudio;
class SdlInput;
class SdlScreen;

// The windowed game's frame loop. An application hands it a function that builds a scene; the
// loop opens the window, makes the generated pictures known to engine::Assets and the sounds
// playable through engine::AudioOutput, builds the scene and then, frame after frame, feeds it
// the window's touches, steps it by the real time since the last frame and draws it.
//
//   int main(int argc, char** argv) {
//       engine::WindowOptions options;
//       options.title = "Card Table";
//       return engine::SdlApp::Main(argc, argv, options, [](engine::Scene& scene,
//                                                           engine::SdlApp& app) { ... });
//   }
//
// With --screenshot the frames are stepped by a fixed 1/60 s instead of the clock (still paced
// like the running game, so a test can click into the window meanwhile), so the picture at a
// given --at time is the same on every run.
//
// The asset folder is, in order: --assets, the environment variable the program names
// (WindowOptions::assetDirVariable), "assets" beside the executable, the build's own asset
// folder.
class SdlApp {
public:
    using SceneBuilder = std::function<void(Scene& scene, SdlApp& app)>;

    static constexpr double kScreenshotStep = 1.0 / 60;

    explicit SdlApp(WindowOptions options);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // Parses the command line over `defaults` and runs; exit status 2 for a bad command line.
    static int Main(int argc, char** argv, WindowOptions defaults, SceneBuilder firstScene);

    // Runs until the window is closed, Quit is called, the screenshot is taken or --quit-after
    // has passed. Returns the process's exit status: 0, or 1 when the window could not be opened
    // or the screenshot not saved.
    int Run(SceneBuilder firstScene);
    // Replaces the running scene by a new one from `builder` once the current frame is done.
    void LoadScene(SceneBuilder builder);
    void Quit() { quit_ = true; }

    const WindowOptions& options() const { return options_; }
    const std::filesystem::path& assetDir() const { return assetDir_; }
    SdlAudio& audio() { return *audio_; }
    Scene* scene() { return scene_.get(); }

    static std::filesystem::path FindAssetDir(const WindowOptions& options);

private:
    struct Stats;

    bool Open();
    void Close();
    void StartScene(const SceneBuilder& builder);
    // One frame: touches, the scene's step, drawing; false once the loop should end.
    bool Frame(double delta, Stats& stats);
    void Report(const Stats& stats) const;

    WindowOptions options_;
    std::filesystem::path assetDir_;
    std::unique_ptr<SdlScreen> screen_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<SdlAudio> audio_;
    std::unique_ptr<Scene> scene_;
    SceneBuilder pendingScene_;
    bool quit_ = false;
    bool failed_ = false;
};

}  // namespace engine
