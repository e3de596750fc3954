#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/Vector2.h"

namespace engine {

// The pictures of the asset folder as textures, by asset path. The folder's manifest
// (SpriteManifest) names every picture with its design size; RegisterSprites makes them known to
// engine::Assets so the game can load them by path. Textures are read from disk the first time
// something draws them and freed again by Assets::UnloadUnusedAssets when nothing drew them in
// the last frame.
class SdlTextures {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;
        Vector2 pixelSize;
        Vector2 designSize;   // from the manifest; the pixel size for unlisted files
        float border = 0;     // nine-slice border in design units
        bool opaque = false;  // no transparent pixel: drawn without blending when unfaded
        int64_t lastDrawnFrame = -1;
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
    const Picture* Get(const std::string& path, int64_t frame);
    // Frees the textures not drawn since frame `frame`.
    void UnloadNotDrawnSince(int64_t frame);

    const std::filesystem::path& assetDir() const { return assetDir_; }
    size_t loadedCount() const;

private:
    Picture* Load(const std::string& path);

    SDL_Renderer* renderer_;
    std::filesystem::path assetDir_;
    std::map<std::string, Picture> pictures_;
    std::set<std::string> missing_;
};

}  // namespace engine
