#pragma once

#include <SDL.h>

#include <array>
#include <compare>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/LruCache.h"
#include "engine/PixelRect.h"
#include "engine/QuadProjection.h"
#include "engine/Rect.h"
#include "engine/SpriteRaster.h"
#include "engine/WorkerPool.h"

namespace engine {

// Pictures turned, scaled and tinted for the software renderer (SpriteRaster), kept as
// textures that are copied 1:1 into the frame. A card resting in a fan, on a pile or under
// its shadow looks the same frame after frame, so it is made once and then costs a plain
// blended copy (0.08 ms for a card instead of a millisecond through SDL's triangle filler,
// and 0.6 ms for a tinted copy). Kept by picture, part, placement (to 1/8 pixel in position,
// 1/256 in size and turn) and colour; the least recently used go first.
//
// Cards in motion get a new copy every frame, so the work per copy is kept small: a frame's
// missing copies are filtered together on worker threads, a tinted copy (a shadow) is made
// from the untinted one of the same placement, pixel buffers are reused, and the textures of
// forgotten copies are reused rather than freed (a new one costs its memory's page faults).
// A picture whose full-size pixels went unused for a while lets them go (MipImage::ReleaseBase):
// cards are drawn at half their pixel size.
class SdlSpriteCache {
public:
    static constexpr size_t kMaxEntries = 1024;
    // Textures of forgotten copies kept for reuse: at most this many, and at most this share
    // of the copies' memory (those of cards in motion, not a felt scaled to the window).
    static constexpr size_t kMaxSpares = 24;
    static constexpr size_t kSpareShare = 4;

    // The part `part` of a picture's pixels seen as `quad`, tinted by `color`. `imageId` tells
    // the image apart from every other one there was (a picture loaded again gets a new one).
    struct Request {
        MipImage* image = nullptr;
        uint64_t imageId = 0;
        Rect part{0, 0, 1, 1};
        ScreenQuad quad;
        SDL_Color color{255, 255, 255, 255};
        SpriteRaster::Edge edge = SpriteRaster::Edge::Clamp;
    };

    // What to copy where: `source` of the texture (nullptr: nothing shows) to `rect` in window
    // pixels, and the part of it that is wholly opaque (what is under it cannot show there).
    struct Sprite {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_Rect rect{};
        PixelRect opaque;
    };

    // `maxBytes` bounds the textures kept; a frame's worth of them must fit, or every frame
    // makes them anew.
    SdlSpriteCache(SDL_Renderer* renderer, size_t maxBytes);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    // The sprites of one frame's requests, in their order. The missing ones are made together,
    // the filtering of different pictures shared out over worker threads. The sprites stay
    // valid until the next call (what is forgotten meanwhile is freed only then).
    void GetAll(const std::vector<Request>& requests, std::vector<Sprite>& sprites);
    // Forgets every copy and frees the textures.
    void Clear();

    size_t count() const { return cache_.size(); }
    // Memory of the kept copies and of the spare textures.
    size_t bytes() const;
    // How many pictures were filtered into place since the start (a tinted copy of one made
    // in the same frame is not counted again): a resting table makes none.
    int64_t made() const { return made_; }

private:
    struct Key {
        uint64_t image = 0;
        std::array<int32_t, 4> part{};
        // Origin within its pixel in 1/8, then across and up in 1/256 pixel.
        std::array<int32_t, 6> placement{};
        uint32_t color = 0;
        int edge = 0;
        auto operator<=>(const Key&) const = default;
    };
    // The texture (of which `source` is used) and where it goes relative to the pixel of the
    // placement's origin.
    struct Entry {
        SDL_Texture* texture = nullptr;
        SDL_Rect source{};
        SDL_Rect offset{};
        PixelRect opaque;
    };
    struct Spare {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // A picture filtered untinted this frame; the missing copies made from it are its
    // variants (itself and its tinted ones: a card and its shadow).
    struct Base {
        Key key;
        MipImage* image = nullptr;
        std::vector<size_t> variants;
    };
    // A missing copy, its pixels (those of its base when untinted) and what is known of them.
    struct Variant {
        Key key;
        size_t base = 0;
        SpriteRaster::Raster* raster = nullptr;
        bool allOpaque = false;
        PixelRect opaque;
    };

    static constexpr size_t kNone = ~size_t{0};
    // Where a base is drawn, how many pixels its copy has, and the rasters it takes: its own
    // and one for each tinted variant but the one tinted in its own raster (kNone: none is).
    struct Plan {
        SpriteRaster::Placement placement;
        Rect part;
        size_t pixels = 0;
        size_t tintedRasters = 0;
        size_t inPlace = kNone;
    };

    static Key KeyOf(const Request& request, int& anchorX, int& anchorY);
    void PlanBases();
    // The end of the batch of bases from `first` whose pixels fit the scratch (at least one).
    size_t BatchEnd(size_t first) const;
    // Filters the bases [first, last) and tints and measures their variants, on the worker
    // threads, into the scratch rasters.
    void MakeVariants(size_t first, size_t last);
    Entry Upload(const Variant& variant, size_t& bytes);
    // A texture of at least `width` x `height`: a spare one that is not much larger, or a new
    // one; its size is written back.
    SDL_Texture* TextureFor(int& width, int& height);
    void Forget(Entry& entry);
    // Keeps the texture as a spare when the spares have room, else frees it.
    void KeepOrFree(SDL_Texture* texture);
    // Makes the textures forgotten during the last frame spare (or frees them).
    void Recycle();
    void ReserveScratch(SpriteRaster::Raster& raster, size_t pixels);
    void KeepScratchSmall();

    SDL_Renderer* renderer_;
    const size_t maxSpareBytes_;
    LruCache<Key, Entry> cache_;
    // Per image, the call of GetAll that last filtered it from its full-size pixels.
    std::unordered_map<uint64_t, int64_t> baseUsed_;
    int64_t calls_ = 0;
    WorkerPool workers_;
    std::vector<Spare> spares_;
    size_t spareBytes_ = 0;
    std::vector<SDL_Texture*> retired_;
    // The textures the sprites of the current call show.
    std::unordered_set<SDL_Texture*> inUse_;
    // Scratch of GetAll, kept for its memory.
    std::vector<Base> bases_;
    std::vector<Variant> variants_;
    std::vector<Plan> plans_;
    std::vector<SpriteRaster::Raster> baseRasters_;
    std::vector<SpriteRaster::Raster> tintedRasters_;
    int64_t made_ = 0;
};

}  // namespace engine
