/*
 * Loads PNG pictures the first time they are drawn and holds each as a texture or, under the
 * software renderer, as pixels from which a texture is made on request. RegisterSprites fills the
 * map with sizes and borders; Get finds or loads an entry and stamps it with the frame, and
 * UnloadNotDrawnSince goes by that stamp. Unloading empties an entry but leaves it in the map, so
 * the manifest's data survives until the next load. Paths that failed are remembered apart and not
 * tried again.
 */
#include "engine/sdl/SdlTextures.h"

#include <SDL_image.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/SpriteManifest.h"

namespace engine {

namespace {

// Expects four bytes per pixel with alpha last, so the surface must already be RGBA32. Rows are
// stepped by pitch because they may be padded: with a pitch of 16, the alpha of x = 2, y = 1 is
// byte 16 + 8 + 3 = 27.
bool IsOpaque(const SDL_Surface& surface) {
    const auto* bytes = static_cast<const Uint8*>(surface.pixels);
    for (int y = 0; y < surface.h; ++y)
        for (int x = 0; x < surface.w; ++x)
            if (bytes[y * surface.pitch + x * 4 + 3] != 255) return false;
    return true;
}

// The picture's file again as level 0 of its pixels, for a MipImage that released it.
std::optional<MipImage::Level> ReadLevel(const std::filesystem::path& file) {
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* surface =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    // The conversion made a surface of its own, so the loaded one goes whether or not that worked.
    if (loaded) SDL_FreeSurface(loaded);
    if (!surface) {
        // IMG_GetError is SDL_GetError under another name, so the message covers a failed
        // conversion too.
        Log::Error("SdlTextures: cannot read '" + file.string() + "' again: " + IMG_GetError());
        return std::nullopt;
    }
    MipImage::Level level = MipImage::LevelFromRgba(static_cast<const uint8_t*>(surface->pixels),
                                                    surface->w, surface->h, surface->pitch);
    SDL_FreeSurface(surface);
    return level;
}

}  // namespace

SdlTextures::SdlTextures(SDL_Renderer* renderer, std::filesystem::path assetDir)
    : renderer_(renderer), assetDir_(std::move(assetDir)) {
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
        std::string(info.name) == "software") {
        keepPixels_ = true;
        // Without a window the format stays unknown and MakeTexture skips the conversion.
        if (SDL_Window* window = SDL_RenderGetWindow(renderer_))
            opaqueFormat_ = SDL_GetWindowPixelFormat(window);
    }
}

// SDL destroys a renderer's textures along with it, so this object has to go before the renderer
// does.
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
        // Creates the entry without loading anything, or updates the one there. A path listed
        // twice keeps its last values but counts twice.
        Picture& picture = pictures_[entry.path];
        picture.designSize = entry.size;
        picture.border = entry.border;
        Assets::Instance().RegisterSprite({entry.path, entry.size});
        ++count;
    }
    return count;
}

SdlTextures::Picture* SdlTextures::Get(const std::string& path, int64_t frame) {
    auto it = pictures_.find(path);
    // An entry may be known from the manifest alone or have been unloaded, so finding it is not
    // enough.
    Picture* picture = it != pictures_.end() && it->second.loaded() ? &it->second : Load(path);
    if (picture) picture->lastDrawnFrame = frame;
    return picture;
}

SDL_Texture* SdlTextures::TextureOf(Picture& picture) {
    if (picture.texture || !picture.pixels) return picture.texture;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes = picture.pixels->ToRgba(width, height);
    // The surface borrows the vector's memory instead of copying it, so `bytes` must live until
    // the texture is made; freeing the surface leaves the vector alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_RGBA32);
    picture.texture = surface ? MakeTexture(*surface, picture.opaque) : nullptr;
    if (surface) SDL_FreeSurface(surface);
    if (!picture.texture)
        Log::Error(std::string("SdlTextures: cannot make a texture: ") + SDL_GetError());
    // A big picture copied as it is (the felt) is held once, as its texture; its pixels are
    // read again should it ever be drawn turned or scaled.
    else if (picture.pixels->bytes() >= MipImage::kBigPictureBytes)
        picture.pixels->ReleaseBase();
    return picture.texture;
}

SDL_Texture* SdlTextures::MakeTexture(SDL_Surface& surface, bool opaque) const {
    SDL_Texture* texture = nullptr;
    if (opaque && opaqueFormat_ != SDL_PIXELFORMAT_UNKNOWN) {
        // Copying into the frame then needs no conversion per pixel: the felt in 0.4 ms
        // instead of 1.1 at 1920 x 1080.
        if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(&surface, opaqueFormat_, 0)) {
            texture = SDL_CreateTextureFromSurface(renderer_, converted);
            SDL_FreeSurface(converted);
        }
    }
    // Reached by pictures with transparency and also when the conversion or its texture failed.
    if (!texture) texture = SDL_CreateTextureFromSurface(renderer_, &surface);
    // Set for opaque pictures too, since they need blending once they are faded.
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

SdlTextures::Picture* SdlTextures::Load(const std::string& path) {
    // One failure is final for the life of this object, which keeps a missing file from being
    // opened and logged every frame.
    if (missing_.count(path)) return nullptr;
    const std::filesystem::path file = assetDir_ / (path + ".png");
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    SDL_Surface* surface =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    const bool opaque = surface && IsOpaque(*surface);
    std::unique_ptr<MipImage> pixels;
    SDL_Texture* texture = nullptr;
    // Either pixels or a texture is made here, not both. The reader keeps its own copy of the
    // file's path because it can run long after Load has returned.
    if (surface && keepPixels_)
        pixels = std::make_unique<MipImage>(
            MipImage::LevelFromRgba(static_cast<const uint8_t*>(surface->pixels), surface->w,
                                    surface->h, surface->pitch),
            [file] { return ReadLevel(file); });
    else if (surface)
        texture = MakeTexture(*surface, opaque);
    const Vector2 size =
        surface ? Vector2{static_cast<float>(surface->w), static_cast<float>(surface->h)}
                : Vector2{};
    if (surface) SDL_FreeSurface(surface);
    if (!texture && !pixels) {
        Log::Error("SdlTextures: cannot load '" + file.string() + "': " + IMG_GetError());
        missing_.insert(path);
        return nullptr;
    }
    // Finds the manifest's entry with its design size and border, or makes a new one for an
    // unlisted file.
    Picture& picture = pictures_[path];
    picture.texture = texture;
    picture.pixels = std::move(pixels);
    // Unloading leaves the old id in place; it changes here, with the next load.
    picture.id = nextId_++;
    picture.pixelSize = size;
    picture.opaque = opaque;
    if (picture.designSize.x <= 0 || picture.designSize.y <= 0)
        picture.designSize = picture.pixelSize;
    return &picture;
}

// The limit itself is kept: with `frame` 42 a picture stamped 41 is freed and one stamped 42
// stays. Picture pointers outlive this, but a texture pointer taken from one does not.
void SdlTextures::UnloadNotDrawnSince(int64_t frame) {
    for (auto& [path, picture] : pictures_) {
        if (picture.loaded() && picture.lastDrawnFrame < frame) {
            if (picture.texture) SDL_DestroyTexture(picture.texture);
            picture.texture = nullptr;
            picture.pixels.reset();
        }
    }
}

size_t SdlTextures::loadedCount() const {
    size_t count = 0;
    for (const auto& [path, picture] : pictures_)
        if (picture.loaded()) ++count;
    return count;
}

}  // namespace engine

namespace engine {

// Textures are counted at four bytes a pixel whatever their real format: 200 x 300 gives 240,000.
// A picture holding both pixels and a texture counts for both.
size_t SdlTextures::bytes() const {
    size_t sum = 0;
    for (const auto& [path, picture] : pictures_) {
        if (picture.pixels) sum += picture.pixels->bytes();
        if (picture.texture)
            sum += static_cast<size_t>(picture.pixelSize.x) *
                   static_cast<size_t>(picture.pixelSize.y) * 4;
    }
    return sum;
}

}  // namespace engine
