/*
 * Wraps the caller's pixels in an SDL surface without copying them and has SDL_image write it as
 * PNG; the two public functions differ only in the pixel format they name.
 */
#include "engine/sdl/SdlPng.h"

#include <SDL.h>
#include <SDL_image.h>

namespace engine::SdlPng {

namespace {

bool Save(const std::string& file, int width, int height, const void* pixels, Uint32 format,
          std::string& error) {
    // SDL only reads the pixels of a surface it is given to save.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<void*>(pixels), width,
                                                              height, 32, width * 4, format);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!saved) error = SDL_GetError();
    // Frees only the surface; the pixels stay the caller's.
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace

bool SaveRgba(const std::string& file, int width, int height, const uint8_t* rgba,
              std::string& error) {
    return Save(file, width, height, rgba, SDL_PIXELFORMAT_RGBA32, error);
}

bool SaveArgb(const std::string& file, int width, int height, const uint32_t* argb,
              std::string& error) {
    // A format of whole words, not bytes: on a little-endian machine 0xFF102030 lies in memory as
    // 30 20 10 FF.
    return Save(file, width, height, argb, SDL_PIXELFORMAT_ARGB8888, error);
}

}  // namespace engine::SdlPng
