/*
 * Opens the window and its renderer, answers questions about their sizes and saves frames. Open
 * goes step by step through video, hints, window and renderer, and gives up with a log line and
 * nullptr at the first of video, window or renderer that fails. The hints come before the renderer
 * because SDL reads them while creating things. Sizes are asked from SDL at every call and not
 * stored, so a resized window needs no notice here.
 */
#include "engine/sdl/SdlWindow.h"

#include <SDL_image.h>

#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/RendererChoice.h"

namespace engine {

namespace {

bool SoftwareChosen() {
    // An unset hint comes back as null and is passed on as empty text.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return RendererChoice::UseSoftware(driver ? driver : "", RendererChoice::kDeviceDir);
}

// A software renderer's frame would otherwise reach the screen through an OpenGL texture:
// under a software OpenGL that loads LLVM (about 90 MB) and takes 10 ms a frame instead of 1
// for the window system's own shared-memory picture. A setting of the user's still wins.
void PreferPlainFramebuffer() {
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

// Tries software first if chosen, then the graphics card, then software as the last resort.
// `vsync` is written only when a renderer was made.
SDL_Renderer* CreateRenderer(SDL_Window* window, bool wantVsync, bool& vsync) {
    const Uint32 vsyncFlag = wantVsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    if (SoftwareChosen()) {
        // Must come before the renderer is created: SDL looks at this hint when it makes the
        // window's surface.
        PreferPlainFramebuffer();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    }
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsyncFlag);
    if (!renderer) {
        Log::Info(std::string("SdlWindow: no accelerated renderer (") + SDL_GetError() +
                  "), drawing in software");
        PreferPlainFramebuffer();
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | vsyncFlag);
    }
    if (!renderer) return nullptr;
    SDL_RendererInfo info;
    // The vsync flag is only a request, so the finished renderer is asked whether it was granted.
    vsync = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    return renderer;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("SdlWindow: cannot start video: ") + SDL_GetError());
        return nullptr;
    }
    // Pictures are drawn scaled (cards at half their pixel size): filter them smoothly.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Touches are read as touches; mouse events made up from them would double every press.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         options.width, options.height, flags);
    if (!window) {
        Log::Error(std::string("SdlWindow: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetWindowMinimumSize(window, 320, 180);
    bool vsync = false;
    SDL_Renderer* renderer = CreateRenderer(window, options.vsync, vsync);
    if (!renderer) {
        Log::Error(std::string("SdlWindow: cannot draw into the window: ") + SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Applies to fills and lines, which by default overwrite what is below them even when their
    // colour is translucent.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<SdlWindow>(new SdlWindow(window, renderer, vsync));
}

SdlWindow::~SdlWindow() {
    // The renderer draws into the window, so it goes first.
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

std::string SdlWindow::rendererName() const {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) != 0) return "unknown";
    return info.name;
}

Letterbox SdlWindow::letterbox() const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return Letterbox({Camera::kDesignWidth, Camera::kDesignHeight}, width, height);
}

// Scales by the ratio of output pixels to window units on each axis. With an 800 x 450 window and
// a 1600 x 900 output, (100, 50) becomes (200, 100).
Vector2 SdlWindow::WindowToPixels(Vector2 point) const {
    int windowWidth = 0;
    int windowHeight = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    SDL_GetRendererOutputSize(renderer_, &pixelWidth, &pixelHeight);
    // Avoids dividing by zero; the point is then returned unscaled.
    if (windowWidth <= 0 || windowHeight <= 0) return point;
    return {point.x * static_cast<float>(pixelWidth) / static_cast<float>(windowWidth),
            point.y * static_cast<float>(pixelHeight) / static_cast<float>(windowHeight)};
}

bool SdlWindow::SaveFrame(const std::string& path) const {
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    // ABGR8888 names the channels from the highest byte of a 32-bit value down, so on a
    // little-endian machine the bytes lie in memory as R, G, B, A and alpha is byte 3 of each
    // pixel.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888);
    if (!surface) return false;
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ABGR8888,
                                           surface->pixels, surface->pitch) == 0;
    // The frame is opaque; what the renderer leaves in the alpha channel is not a picture.
    if (read) {
        auto* pixels = static_cast<Uint8*>(surface->pixels);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) pixels[y * surface->pitch + x * 4 + 3] = 255;
    }
    // Nothing is written when reading failed; the surface is freed below in either case.
    const bool saved = read && IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) Log::Error("SdlWindow: cannot save the frame to '" + path + "': " + SDL_GetError());
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace engine
