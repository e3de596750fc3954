#include "engine/sdl/SdlSpriteCache.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr float kPositionSteps = 8;
constexpr float kSizeSteps = 256;
constexpr float kPartSteps = 65536;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
// New textures are made this much larger than asked, so that the copies of a card in motion,
// whose size changes by a pixel or two as it turns, fit the textures of earlier ones.
constexpr int kSizeStep = 16;
// A spare texture is taken when it is at most this much larger than needed.
constexpr double kMaxSpareWaste = 1.6;

int32_t Quantized(float value, float steps) {
    return static_cast<int32_t>(std::lround(value * steps));
}

float Restored(int32_t value, float steps) {
    return static_cast<float>(value) / steps;
}

bool AllOpaque(const std::vector<uint32_t>& pixels) {
    for (uint32_t pixel : pixels)
        if (pixel >> 24 != 0xFF) return false;
    return true;
}

int RoundedUp(int value) {
    return (value + kSizeStep - 1) / kSizeStep * kSizeStep;
}

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, size_t maxBytes)
    : renderer_(renderer), cache_(kMaxEntries, maxBytes, [this](Entry& entry) { Forget(entry); }) {}

SdlSpriteCache::~SdlSpriteCache() {
    Clear();
}

void SdlSpriteCache::Clear() {
    cache_.Clear();
    for (const Spare& spare : spares_) SDL_DestroyTexture(spare.texture);
    spares_.clear();
    lastUntintedKey_ = {};
    lastUntinted_ = {};
}

void SdlSpriteCache::Forget(Entry& entry) {
    if (!entry.texture) return;
    int width = 0;
    int height = 0;
    SDL_QueryTexture(entry.texture, nullptr, nullptr, &width, &height);
    if (spares_.size() < kMaxSpares)
        spares_.push_back({entry.texture, width, height});
    else
        SDL_DestroyTexture(entry.texture);
    entry.texture = nullptr;
}

SdlSpriteCache::Sprite SdlSpriteCache::Get(SdlTextures::Picture& picture, const Rect& part,
                                           const ScreenQuad& quad, SDL_Color color,
                                           SpriteRaster::Edge edge) {
    // The same picture at a whole number of pixels elsewhere is the same copy, moved.
    const Vector2 origin = quad.corners[0];
    const int anchorX = static_cast<int>(std::floor(origin.x));
    const int anchorY = static_cast<int>(std::floor(origin.y));
    const Vector2 across = quad.corners[3] - origin;
    const Vector2 up = quad.corners[1] - origin;
    Key key;
    key.picture = picture.id;
    key.part = {Quantized(part.x, kPartSteps), Quantized(part.y, kPartSteps),
                Quantized(part.width, kPartSteps), Quantized(part.height, kPartSteps)};
    key.placement = {Quantized(origin.x - static_cast<float>(anchorX), kPositionSteps),
                     Quantized(origin.y - static_cast<float>(anchorY), kPositionSteps),
                     Quantized(across.x, kSizeSteps),
                     Quantized(across.y, kSizeSteps),
                     Quantized(up.x, kSizeSteps),
                     Quantized(up.y, kSizeSteps)};
    key.color = static_cast<uint32_t>(color.r) << 24 | static_cast<uint32_t>(color.g) << 16 |
                static_cast<uint32_t>(color.b) << 8 | color.a;
    key.edge = static_cast<int>(edge);

    const Entry* entry = cache_.Find(key);
    if (!entry) {
        size_t bytes = 0;
        Entry made = Make(picture, key, bytes);
        entry = &cache_.Insert(key, made, bytes);
    }
    if (!entry->texture) return {};
    const PixelRect& opaque = entry->opaque;
    return {entry->texture, entry->source,
            {anchorX + entry->offset.x, anchorY + entry->offset.y, entry->offset.w,
             entry->offset.h},
            opaque.empty() ? PixelRect{}
                           : PixelRect{anchorX + opaque.x, anchorY + opaque.y, opaque.width,
                                       opaque.height}};
}

const SpriteRaster::Raster& SdlSpriteCache::Untinted(SdlTextures::Picture& picture,
                                                      const Key& key) {
    Key untinted = key;
    untinted.color = kWhite;
    if (lastUntintedKey_ == untinted && lastUntintedKey_.picture != 0) return lastUntinted_;
    // Drawn from the stored (quantized) values, so the copy is the same whichever of the
    // placements that share the key made it.
    const SpriteRaster::Placement placement{
        {Restored(key.placement[0], kPositionSteps), Restored(key.placement[1], kPositionSteps)},
        {Restored(key.placement[2], kSizeSteps), Restored(key.placement[3], kSizeSteps)},
        {Restored(key.placement[4], kSizeSteps), Restored(key.placement[5], kSizeSteps)}};
    const Rect part{Restored(key.part[0], kPartSteps), Restored(key.part[1], kPartSteps),
                    Restored(key.part[2], kPartSteps), Restored(key.part[3], kPartSteps)};
    SpriteRaster::Draw(*picture.pixels, part, placement, {},
                       static_cast<SpriteRaster::Edge>(key.edge), lastUntinted_);
    lastUntintedKey_ = untinted;
    ++made_;
    return lastUntinted_;
}

SDL_Texture* SdlSpriteCache::TextureFor(int& width, int& height) {
    const double needed = static_cast<double>(width) * height;
    for (size_t i = 0; i < spares_.size(); ++i) {
        const Spare spare = spares_[i];
        if (spare.width < width || spare.height < height ||
            static_cast<double>(spare.width) * spare.height > needed * kMaxSpareWaste)
            continue;
        spares_[i] = spares_.back();
        spares_.pop_back();
        width = spare.width;
        height = spare.height;
        return spare.texture;
    }
    width = RoundedUp(width);
    height = RoundedUp(height);
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                             height);
}

SdlSpriteCache::Entry SdlSpriteCache::Make(SdlTextures::Picture& picture, const Key& key,
                                           size_t& bytes) {
    if (!picture.pixels) return {};
    const SpriteRaster::Raster& untinted = Untinted(picture, key);
    if (untinted.empty()) return {};
    if (key.color != kWhite)
        SpriteRaster::Tinted(
            untinted,
            {static_cast<uint8_t>(key.color >> 24), static_cast<uint8_t>(key.color >> 16),
             static_cast<uint8_t>(key.color >> 8), static_cast<uint8_t>(key.color)},
            tinted_);
    const SpriteRaster::Raster& raster = key.color != kWhite ? tinted_ : untinted;

    int width = raster.width;
    int height = raster.height;
    SDL_Texture* texture = TextureFor(width, height);
    const SDL_Rect source{0, 0, raster.width, raster.height};
    if (!texture || SDL_UpdateTexture(texture, &source, raster.pixels.data(),
                                      raster.width * static_cast<int>(sizeof(uint32_t))) != 0) {
        Log::Error(std::string("SdlSpriteCache: cannot make a texture: ") + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return {};
    }
    // Wholly opaque (the felt scaled to the window): a plain copy, no blending per pixel.
    SDL_SetTextureBlendMode(texture,
                            AllOpaque(raster.pixels) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
    return {texture, source, {raster.x, raster.y, raster.width, raster.height},
            SpriteRaster::OpaqueArea(raster)};
}

}  // namespace engine
