#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/MipImage.h"
#include "engine/Vector2.h"

namespace engine {

// The pictures of the asset folder as textures, by asset path. The folder's manifest
// (SpriteManifest) names every picture with its design size; RegisterSprites makes them known to
// engine::Assets so the game can load them by path. Textures are read from disk the first time
// something draws them and freed again by Assets::UnloadUnusedAssets when nothing drew them in
// the last frame.
//
// With the software renderer a picture is kept as pixels (MipImage) for SdlSpriteCache, which
// turns and scales it itself; its texture is only made when something copies the picture as
// it is (the felt, frames and bars), so a card's pixels are not held twice.
class SdlTextures {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        // The pixels, with the software renderer only.
        std::unique_ptr<MipImage> pixels;
        // Another one for every load of the picture: what is kept of it elsewhere (turned
        // copies) is known by it and never mistaken for a reloaded or replaced picture.
        uint64_t id = 0;
        Vector2 pixelSize;
        Vector2 designSize;   // from the manifest; the pixel size for unlisted files
        float border = 0;     // nine-slice border in design units
        bool opaque = false;  // no transparent pixel: drawn without blending when unfaded
        int64_t lastDrawnFrame = -1;

        bool loaded() const { return texture || pixels; }
    };

    SdlTextures(SDL_Renderer* renderer, std::filesystem::path assetDir);
    ~SdlTextures();
    SdlTextures(const SdlTextures&) = delete;
    SdlTextures& operator=(const SdlTextures&) = delete;

    // Reads the manifest and registers its pictures with engine::Assets; returns how many. A
    // missing or empty manifest is logged: nothing but plain colour can be drawn then.
    int RegisterSprites();
    // The picture at `path` for drawing in frame `frame`; nullptr (logged once per path) when
    // its file is missing or unreadable.
    Picture* Get(const std::string& path, int64_t frame);
    // The picture's texture, made now from its pixels when it has none yet; nullptr when that
    // fails (logged).
    SDL_Texture* TextureOf(Picture& picture);
    // Whether pictures are kept as pixels for the software renderer.
    bool keepsPixels() const { return keepPixels_; }
    // Frees the textures not drawn since frame `frame`.
    void UnloadNotDrawnSince(int64_t frame);

    const std::filesystem::path& assetDir() const { return assetDir_; }
    size_t loadedCount() const;
    // Memory of the loaded pictures: their pixel levels and textures.
    size_t bytes() const;

private:
    Picture* Load(const std::string& path);
    SDL_Texture* MakeTexture(SDL_Surface& surface, bool opaque) const;

    SDL_Renderer* renderer_;
    bool keepPixels_ = false;
    // What opaque pictures are converted to: the format of the frame they are copied into,
    // so that a copy is a plain memory copy (unknown: kept as loaded).
    Uint32 opaqueFormat_ = SDL_PIXELFORMAT_UNKNOWN;
    uint64_t nextId_ = 1;
    std::filesystem::path assetDir_;
    std::map<std::string, Picture> pictures_;
    std::set<std::string> missing_;
};

}  // namespace engine
