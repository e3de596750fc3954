#pragma once

#include <SDL.h>

#include <array>
#include <compare>
#include <cstdint>

#include "engine/LruCache.h"
#include "engine/QuadProjection.h"
#include "engine/Rect.h"
#include "engine/SpriteRaster.h"
#include "engine/sdl/SdlTextures.h"

namespace engine {

// Pictures turned, scaled and tinted for the software renderer (SpriteRaster), kept as
// textures that are copied 1:1 into the frame. A card resting in a fan, on a pile or under
// its shadow looks the same frame after frame, so it is made once and then costs a plain
// blended copy (0.07 ms for a card instead of a millisecond through SDL's triangle filler,
// and 0.6 ms for a tinted copy). Kept by picture, part, placement (to 1/8 pixel in position,
// 1/256 in size and turn) and colour; the least recently used go first.
class SdlSpriteCache {
public:
    static constexpr size_t kMaxEntries = 1024;

    // What to copy where: the texture (nullptr: nothing shows) at `rect` in window pixels.
    struct Sprite {
        SDL_Texture* texture = nullptr;
        SDL_Rect rect{};
    };

    // `maxBytes` bounds the textures kept; a frame's worth of them must fit, or every frame
    // makes them anew.
    SdlSpriteCache(SDL_Renderer* renderer, size_t maxBytes);
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    // The part `part` of `picture` (which has pixels) seen as `quad`, tinted by `color`.
    Sprite Get(SdlTextures::Picture& picture, const Rect& part, const ScreenQuad& quad,
               SDL_Color color, SpriteRaster::Edge edge);
    void Clear() { cache_.Clear(); }

    size_t count() const { return cache_.size(); }
    size_t bytes() const { return cache_.totalCost(); }
    // How many were made since the start: a resting table makes none.
    int64_t made() const { return made_; }

private:
    struct Key {
        uint64_t picture = 0;
        std::array<int32_t, 4> part{};
        // Origin within its pixel in 1/8, then across and up in 1/256 pixel.
        std::array<int32_t, 6> placement{};
        uint32_t color = 0;
        int edge = 0;
        auto operator<=>(const Key&) const = default;
    };
    // The texture and where it goes relative to the pixel of the placement's origin.
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Rect offset{};
    };

    Entry Make(SdlTextures::Picture& picture, const Key& key, size_t& bytes);

    SDL_Renderer* renderer_;
    LruCache<Key, Entry> cache_;
    int64_t made_ = 0;
};

}  // namespace engine
