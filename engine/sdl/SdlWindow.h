#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/Letterbox.h"
#include "engine/Vector2.h"
#include "engine/WindowOptions.h"

namespace engine {

// The game's window and its renderer. The design canvas is letterboxed into whatever size the
// window has; the renderer prefers the graphics card with vsync and falls back to software.
class SdlWindow {
public:
    // nullptr with a log line when no window can be opened (no display, for example).
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // Whether presenting waits for the display.
    bool vsync() const { return vsync_; }
    std::string rendererName() const;

    // The canvas in the renderer's pixels for the window's current size.
    Letterbox letterbox() const;
    // A point in window coordinates (mouse events) in renderer pixels; they differ on
    // high-density displays.
    Vector2 WindowToPixels(Vector2 point) const;
    // The drawn, not yet presented frame as a PNG file.
    bool SaveFrame(const std::string& path) const;

private:
    SdlWindow(SDL_Window* window, SDL_Renderer* renderer, bool vsync)
        : window_(window), renderer_(renderer), vsync_(vsync) {}

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    bool vsync_;
};

}  // namespace engine
