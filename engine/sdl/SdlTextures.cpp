#include "engine/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SpriteManifest.h"

namespace engine {

namespace {

bool IsOpaque(const SDL_Surface& surface) {
    const auto* bytes = static_cast<const Uint8*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x)
            if (bytes[y * surface.pitch + x * 4 + 3] != 255) return false;
    return true;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer), assetDir_(std::move(assetDir)) {}

SdlTextures::~SdlTextures() {
    for (auto& [path, picture] : pictures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
}

int SdlTextures::RegisterSprites() {
    const std::filesystem::path file = assetDir_ / SpriteManifest::kFileName;
    std::ifstream in(file);
    if (!in) {
        Log::Error("SdlTextures: no picture list at '" + file.string() +
                   "'; run the asset generator or pass --assets");
        return 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    int count = 0;
    for (const SpriteManifest::Entry& entry : SpriteManifest::Parse(text.str())) {
        Picture& picture = pictures_[entry.path];
        picture.designSize = entry.size;
        picture.border = entry.border;
        Assets::Instance().RegisterSprite({entry.path, entry.size});
        ++count;
    }
    return count;
}

const SdlTextures::Picture* SdlTextures::Get(const std::string& path, int64_t frame) {
    auto it = pictures_.find(path);
    Picture* picture = it != pictures_.end() && it->second.texture ? &it->second : Load(path);
    if (picture) picture->lastDrawnFrame = frame;
    return picture;
}

SdlTextures::Picture* SdlTextures::Load(const std::string& path) {
    if (missing_.count(path)) return nullptr;
    const std::filesystem::path file = assetDir_ / (path + ".png");
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* surface =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer_, surface) : nullptr;
    const bool opaque = surface && IsOpaque(*surface);
    if (surface) SDL_FreeSurface(surface);
    if (!texture) {
        Log::Error("SdlTextures: cannot load '" + file.string() + "': " + IMG_GetError());
        missing_.insert(path);
        return nullptr;
    }
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    Picture& picture = pictures_[path];
    picture.texture = texture;
    picture.pixelSize = {static_cast<float>(width), static_cast<float>(height)};
    picture.opaque = opaque;
    if (picture.designSize.x <= 0 || picture.designSize.y <= 0)
        picture.designSize = picture.pixelSize;
    return &picture;
}

void SdlTextures::UnloadNotDrawnSince(int64_t frame) {
    for (auto& [path, picture] : pictures_) {
        if (picture.texture && picture.lastDrawnFrame < frame) {
            SDL_DestroyTexture(picture.texture);
            picture.texture = nullptr;
        }
    }
}

size_t SdlTextures::loadedCount() const {
    size_t count = 0;
    for (const auto& [path, picture] : pictures_)
        if (picture.texture) ++count;
    return count;
}

}  // namespace engine
