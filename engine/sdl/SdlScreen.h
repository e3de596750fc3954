#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/WindowOptions.h"

namespace engine {

class Scene;
class SdlRenderer;
class SdlText;
class SdlTextures;
class SdlWindow;

// A window that draws scenes stepped by someone else: the window, its pictures, its texts and
// the renderer, opened as SdlApp opens them, without touches, sound or a frame loop. For
// measuring and comparing the drawing.
class SdlScreen {
public:
    // `renderDriver` names SDL's render driver ("software", "opengl", ...); empty leaves the
    // choice to the window, as the game does. nullptr, with the reason in `error`, when no
    // window can be opened (no display, for example).
    static std::unique_ptr<SdlScreen> Open(const WindowOptions& options,
                                           const std::string& renderDriver, std::string& error);
    ~SdlScreen();
    SdlScreen(const SdlScreen&) = delete;
    SdlScreen& operator=(const SdlScreen&) = delete;

    SdlWindow& window() { return *window_; }
    SdlTextures& textures() { return *textures_; }
    SdlRenderer& renderer() { return *renderer_; }
    const SdlRenderer& renderer() const { return *renderer_; }
    const SdlWindow& window() const { return *window_; }
    // Where the pictures are read from (SdlApp::FindAssetDir), and how many it lists.
    const std::filesystem::path& assetDir() const { return assetDir_; }
    int pictureCount() const { return pictureCount_; }
    // The window's size in the renderer's pixels.
    int width() const;
    int height() const;

    // Draws the scene and waits until the drawing is really done, so that timing this call
    // times the drawing.
    void Draw(const Scene& scene);
    void Present();
    // The drawn frame, width() x height() words 0xAARRGGBB, row by row; empty when it cannot be
    // read.
    std::vector<uint32_t> ReadPixels() const;
    // The video driver SDL runs on ("x11", "dummy", ...), "unknown" before one is chosen.
    static std::string VideoDriver();

private:
    SdlScreen() = default;

    std::unique_ptr<SdlWindow> window_;
    std::unique_ptr<SdlTextures> textures_;
    std::unique_ptr<SdlText> text_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::filesystem::path assetDir_;
    int pictureCount_ = 0;
};

}  // namespace engine
