#include "engine/sdl/SdlSpriteCache.h"

#include <cmath>

#include "engine/Log.h"

namespace engine {

namespace {

constexpr float kPositionSteps = 8;
constexpr float kSizeSteps = 256;
constexpr float kPartSteps = 65536;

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

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, size_t maxBytes)
    : renderer_(renderer), cache_(kMaxEntries, maxBytes, [](Entry& entry) {
          if (entry.texture) SDL_DestroyTexture(entry.texture);
      }) {}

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
    return {entry->texture,
            {anchorX + entry->offset.x, anchorY + entry->offset.y, entry->offset.w,
             entry->offset.h}};
}

SdlSpriteCache::Entry SdlSpriteCache::Make(SdlTextures::Picture& picture, const Key& key,
                                           size_t& bytes) {
    if (!picture.pixels) return {};
    // Drawn from the stored (quantized) values, so the copy is the same whichever of the
    // placements that share the key made it.
    const SpriteRaster::Placement placement{
        {Restored(key.placement[0], kPositionSteps), Restored(key.placement[1], kPositionSteps)},
        {Restored(key.placement[2], kSizeSteps), Restored(key.placement[3], kSizeSteps)},
        {Restored(key.placement[4], kSizeSteps), Restored(key.placement[5], kSizeSteps)}};
    const Rect part{Restored(key.part[0], kPartSteps), Restored(key.part[1], kPartSteps),
                    Restored(key.part[2], kPartSteps), Restored(key.part[3], kPartSteps)};
    const SpriteRaster::Tint tint{static_cast<uint8_t>(key.color >> 24),
                                  static_cast<uint8_t>(key.color >> 16),
                                  static_cast<uint8_t>(key.color >> 8),
                                  static_cast<uint8_t>(key.color)};
    const SpriteRaster::Raster raster =
        SpriteRaster::Draw(*picture.pixels, part, placement, tint,
                           static_cast<SpriteRaster::Edge>(key.edge));
    ++made_;
    if (raster.empty()) return {};

    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, raster.width, raster.height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, raster.pixels.data(),
                                      raster.width * static_cast<int>(sizeof(uint32_t))) != 0) {
        Log::Error(std::string("SdlSpriteCache: cannot make a texture: ") + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return {};
    }
    // Wholly opaque (the felt scaled to the window): a plain copy, no blending per pixel.
    SDL_SetTextureBlendMode(texture,
                            AllOpaque(raster.pixels) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    bytes = raster.pixels.size() * sizeof(uint32_t);
    return {texture, {raster.x, raster.y, raster.width, raster.height}};
}

}  // namespace engine
