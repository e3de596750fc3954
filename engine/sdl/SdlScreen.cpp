/*
 * Opens a window with its picture store, text store and renderer, so that scenes can be drawn on
 * demand and the frame read back. Open builds the parts in the order they depend on each other,
 * and the destructor takes them down in reverse. A frame is read after Draw and before Present,
 * since SDL leaves the back buffer's contents undefined once it is presented.
 */
#include "engine/sdl/SdlScreen.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include "engine/Log.h"
#include "engine/sdl/SdlApp.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWindow.h"

namespace engine {

std::unique_ptr<SdlScreen> SdlScreen::Open(const WindowOptions& options,
                                           const std::string& renderDriver, std::string& error) {
    // SDL reads this hint when a renderer is created, so it has to be set before the window opens.
    if (!renderDriver.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderDriver.c_str());
    std::unique_ptr<SdlScreen> screen(new SdlScreen());
    screen->window_ = SdlWindow::Open(options);
    if (!screen->window_) {
        // Copied out before the return destroys the half-built screen, whose destructor calls
        // SDL_Quit.
        error = SDL_GetError();
        return nullptr;
    }
    if (IMG_Init(IMG_INIT_PNG) == 0) Log::Error(std::string("SdlScreen: ") + IMG_GetError());
    SDL_Renderer* sdlRenderer = screen->window_->renderer();
    screen->assetDir_ = SdlApp::FindAssetDir(options);
    screen->textures_ = std::make_unique<SdlTextures>(sdlRenderer, screen->assetDir_);
    screen->pictureCount_ = screen->textures_->RegisterSprites();
    screen->text_ = std::make_unique<SdlText>(sdlRenderer);
    screen->renderer_ =
        std::make_unique<SdlRenderer>(*screen->window_, *screen->textures_, *screen->text_);
    return screen;
}

SdlScreen::~SdlScreen() {
    // Textures belong to the SDL renderer and fonts to SDL_ttf, so both go before the window and
    // TTF_Quit.
    renderer_.reset();
    text_.reset();
    textures_.reset();
    if (window_) {
        window_.reset();
        TTF_Quit();
        IMG_Quit();
    }
    SDL_Quit();
}

void SdlScreen::Draw(const Scene& scene) {
    renderer_->Draw(scene);
    // SDL queues drawing commands; without the flush they could run as late as Present, outside
    // this call.
    SDL_RenderFlush(window_->renderer());
}

void SdlScreen::Present() {
    SDL_RenderPresent(window_->renderer());
}

int SdlScreen::width() const {
    int width = 0;
    SDL_GetRendererOutputSize(window_->renderer(), &width, nullptr);
    return width;
}

int SdlScreen::height() const {
    int height = 0;
    SDL_GetRendererOutputSize(window_->renderer(), nullptr, &height);
    return height;
}

std::vector<uint32_t> SdlScreen::ReadPixels() const {
    const int w = width();
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(height()));
    // The pitch is in bytes: a frame 800 pixels wide has rows of 3200.
    if (SDL_RenderReadPixels(window_->renderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                             pixels.data(), w * 4) != 0)
        pixels.clear();
    return pixels;
}

std::string SdlScreen::VideoDriver() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver ? driver : "unknown";
}

}  // namespace engine
