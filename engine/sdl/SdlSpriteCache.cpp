#include "engine/sdl/SdlSpriteCache.h"

#include <cmath>
#include <map>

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
// The filtering buffers kept from one frame to the next.
constexpr size_t kMaxScratchBytes = 4u << 20;
// In pixels: a buffer this much larger than twice its use is still kept.
constexpr size_t kScratchSlack = 64u << 10;
// Full-size pixels not filtered from in this many drawing frames are let go.
constexpr int64_t kBaseIdleCalls = 600;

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

size_t TextureBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(uint32_t);
}

SpriteRaster::Tint TintOf(uint32_t color) {
    return {static_cast<uint8_t>(color >> 24), static_cast<uint8_t>(color >> 16),
            static_cast<uint8_t>(color >> 8), static_cast<uint8_t>(color)};
}

}  // namespace

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer, size_t maxBytes)
    : renderer_(renderer),
      maxSpareBytes_(maxBytes / kSpareShare),
      cache_(kMaxEntries, maxBytes, [this](Entry& entry) { Forget(entry); }),
      workers_(WorkerPool::DefaultThreads()) {}

SdlSpriteCache::~SdlSpriteCache() {
    Clear();
}

void SdlSpriteCache::Clear() {
    inUse_.clear();
    cache_.Clear();
    Recycle();
    for (const Spare& spare : spares_) SDL_DestroyTexture(spare.texture);
    spares_.clear();
    spareBytes_ = 0;
}

size_t SdlSpriteCache::bytes() const {
    return cache_.totalCost() + spareBytes_;
}

void SdlSpriteCache::Forget(Entry& entry) {
    // One this frame draws stays until the next call; any other is spare at once, so a new
    // screen's copies take the place of the last one's rather than come on top of them.
    if (entry.texture && inUse_.count(entry.texture))
        retired_.push_back(entry.texture);
    else if (entry.texture)
        KeepOrFree(entry.texture);
    entry.texture = nullptr;
}

void SdlSpriteCache::KeepOrFree(SDL_Texture* texture) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    const size_t bytes = TextureBytes(width, height);
    if (spares_.size() < kMaxSpares && spareBytes_ + bytes <= maxSpareBytes_) {
        spares_.push_back({texture, width, height});
        spareBytes_ += bytes;
    } else {
        SDL_DestroyTexture(texture);
    }
}

void SdlSpriteCache::Recycle() {
    for (SDL_Texture* texture : retired_) KeepOrFree(texture);
    retired_.clear();
}

SdlSpriteCache::Key SdlSpriteCache::KeyOf(const Request& request, int& anchorX, int& anchorY) {
    // The same picture at a whole number of pixels elsewhere is the same copy, moved.
    const ScreenQuad& quad = request.quad;
    const Vector2 origin = quad.corners[0];
    anchorX = static_cast<int>(std::floor(origin.x));
    anchorY = static_cast<int>(std::floor(origin.y));
    const Vector2 across = quad.corners[3] - origin;
    const Vector2 up = quad.corners[1] - origin;
    const Rect& part = request.part;
    const SDL_Color& color = request.color;
    Key key;
    key.image = request.imageId;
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
    key.edge = static_cast<int>(request.edge);
    return key;
}

void SdlSpriteCache::GetAll(const std::vector<Request>& requests, std::vector<Sprite>& sprites) {
    Recycle();
    inUse_.clear();
    ++calls_;
    const size_t count = requests.size();
    std::vector<Key> keys(count);
    std::vector<int> anchors(count * 2);
    std::vector<Entry> entries(count);
    std::vector<bool> found(count, false);
    // Each missing copy once (the stock's cards all share one), grouped by untinted base.
    std::map<Key, size_t> variantIndex;
    std::map<Key, size_t> baseIndex;
    bases_.clear();
    variants_.clear();
    for (size_t i = 0; i < count; ++i) {
        keys[i] = KeyOf(requests[i], anchors[i * 2], anchors[i * 2 + 1]);
        if (const Entry* entry = cache_.Find(keys[i])) {
            entries[i] = *entry;
            found[i] = true;
            if (entry->texture) inUse_.insert(entry->texture);
            continue;
        }
        if (!requests[i].image || variantIndex.count(keys[i])) continue;
        Key base = keys[i];
        base.color = kWhite;
        auto [at, added] = baseIndex.emplace(base, bases_.size());
        if (added) bases_.push_back({base, requests[i].image, {}});
        variantIndex.emplace(keys[i], variants_.size());
        bases_[at->second].variants.push_back(variants_.size());
        variants_.push_back({keys[i], at->second, nullptr, false, {}});
    }

    // Kept here too: one pushed out of the cache by a later one keeps its texture until the
    // next call, so this frame can still draw it.
    std::vector<Entry> made(variants_.size());
    PlanBases();
    // Made and uploaded a batch at a time, so that the first frame of a new screen, which
    // misses every copy, holds the pixels of a few at once rather than of all.
    for (size_t first = 0; first < bases_.size();) {
        const size_t last = BatchEnd(first);
        MakeVariants(first, last);
        for (size_t b = first; b < last; ++b) {
            for (size_t v : bases_[b].variants) {
                size_t bytes = 0;
                made[v] = Upload(variants_[v], bytes);
                if (made[v].texture) inUse_.insert(made[v].texture);
                cache_.Insert(variants_[v].key, made[v], bytes);
            }
        }
        KeepScratchSmall();
        first = last;
    }
    sprites.assign(count, {});
    for (size_t i = 0; i < count; ++i) {
        Entry entry = entries[i];
        if (!found[i]) {
            auto it = variantIndex.find(keys[i]);
            if (it == variantIndex.end()) continue;
            entry = made[it->second];
        }
        if (!entry.texture) continue;
        const int x = anchors[i * 2];
        const int y = anchors[i * 2 + 1];
        const PixelRect& opaque = entry.opaque;
        sprites[i] = {entry.texture,
                      entry.source,
                      {x + entry.offset.x, y + entry.offset.y, entry.offset.w, entry.offset.h},
                      opaque.empty()
                          ? PixelRect{}
                          : PixelRect{x + opaque.x, y + opaque.y, opaque.width, opaque.height}};
    }
}

void SdlSpriteCache::PlanBases() {
    plans_.resize(bases_.size());
    for (size_t b = 0; b < bases_.size(); ++b) {
        // Drawn from the stored (quantized) values, so the copy is the same whichever of the
        // placements that share the key made it.
        const Key& key = bases_[b].key;
        Plan& plan = plans_[b];
        plan.placement = {
            {Restored(key.placement[0], kPositionSteps),
             Restored(key.placement[1], kPositionSteps)},
            {Restored(key.placement[2], kSizeSteps), Restored(key.placement[3], kSizeSteps)},
            {Restored(key.placement[4], kSizeSteps), Restored(key.placement[5], kSizeSteps)}};
        plan.part = {Restored(key.part[0], kPartSteps), Restored(key.part[1], kPartSteps),
                     Restored(key.part[2], kPartSteps), Restored(key.part[3], kPartSteps)};
        int x0, y0, x1, y1;
        SpriteRaster::Bounds(plan.placement, static_cast<SpriteRaster::Edge>(key.edge), x0, y0,
                             x1, y1);
        plan.pixels = x1 > x0 && y1 > y0 ? static_cast<size_t>(x1 - x0) * (y1 - y0) : 0;
        // With no untinted copy wanted (the dimmed felt behind a screen), the base's own
        // pixels become its last tinted copy: a window-sized picture is not held twice.
        bool untinted = false;
        plan.tintedRasters = 0;
        for (size_t v : bases_[b].variants) {
            const bool white = variants_[v].key.color == kWhite;
            untinted = untinted || white;
            plan.tintedRasters += white ? 0 : 1;
        }
        plan.inPlace = kNone;
        if (!untinted && !bases_[b].variants.empty()) {
            plan.inPlace = bases_[b].variants.back();
            --plan.tintedRasters;
        }
    }
}

size_t SdlSpriteCache::BatchEnd(size_t first) const {
    size_t bytes = 0;
    size_t last = first;
    while (last < bases_.size()) {
        const Plan& plan = plans_[last];
        const size_t more = plan.pixels * sizeof(uint32_t) * (1 + plan.tintedRasters);
        if (last > first && bytes + more > kMaxScratchBytes) break;
        bytes += more;
        ++last;
    }
    return last;
}

void SdlSpriteCache::MakeVariants(size_t first, size_t last) {
    const size_t bases = last - first;
    size_t tinted = 0;
    for (size_t b = first; b < last; ++b) tinted += plans_[b].tintedRasters;
    if (baseRasters_.size() < bases) baseRasters_.resize(bases);
    if (tintedRasters_.size() < tinted) tintedRasters_.resize(tinted);
    std::vector<int> levels(bases);
    size_t nextTinted = 0;
    for (size_t b = first; b < last; ++b) {
        const Key& key = bases_[b].key;
        const Plan& plan = plans_[b];
        SpriteRaster::Raster& baseRaster = baseRasters_[b - first];
        // The mip level is made here, so the threads below only read the image, and the
        // buffers are made big enough here, so they do not allocate either.
        MipImage& image = *bases_[b].image;
        int& level = levels[b - first];
        level = SpriteRaster::LevelFor(image, plan.part, plan.placement);
        image.level(level);
        if (level == 0) baseUsed_[key.image] = calls_;
        ReserveScratch(baseRaster, plan.pixels);
        for (size_t v : bases_[b].variants) {
            Variant& variant = variants_[v];
            if (variant.key.color == kWhite || v == plan.inPlace) {
                variant.raster = &baseRaster;
            } else {
                variant.raster = &tintedRasters_[nextTinted++];
                ReserveScratch(*variant.raster, plan.pixels);
            }
        }
    }
    workers_.Run(bases, [&](size_t i) {
        const Base& base = bases_[first + i];
        const Plan& plan = plans_[first + i];
        SpriteRaster::Draw(*base.image, plan.part, plan.placement, {},
                           static_cast<SpriteRaster::Edge>(base.key.edge), baseRasters_[i]);
        const size_t inPlace = plan.inPlace;
        const auto finish = [this, &i](size_t v) {
            Variant& variant = variants_[v];
            if (variant.key.color != kWhite)
                SpriteRaster::Tinted(baseRasters_[i], TintOf(variant.key.color), *variant.raster);
            variant.allOpaque = AllOpaque(variant.raster->pixels);
            variant.opaque = SpriteRaster::OpaqueArea(*variant.raster);
        };
        for (size_t v : base.variants)
            if (v != inPlace) finish(v);
        // Last, as it overwrites the base's pixels that the others are tinted from.
        if (inPlace != kNone) finish(inPlace);
    });
    made_ += static_cast<int64_t>(bases);
    for (size_t b = first; b < last; ++b) {
        MipImage& image = *bases_[b].image;
        // A window-sized picture filtered at full size (the dimmed felt behind a screen) is
        // held as its copy alone.
        if (levels[b - first] == 0 && image.bytes() >= MipImage::kBigPictureBytes) {
            image.ReleaseBase();
            continue;
        }
        if (levels[b - first] < 1) continue;
        const auto used = baseUsed_.find(bases_[b].key.image);
        if (used == baseUsed_.end() || calls_ - used->second > kBaseIdleCalls)
            image.ReleaseBase();
    }
}

void SdlSpriteCache::ReserveScratch(SpriteRaster::Raster& raster, size_t pixels) {
    // A buffer much larger than needed (last held the felt) is let go rather than kept in a
    // card's place.
    if (raster.pixels.capacity() > 2 * pixels + kScratchSlack) raster.pixels = {};
    raster.pixels.reserve(pixels);
}

void SdlSpriteCache::KeepScratchSmall() {
    // Buffers are kept for the next frame's cards in motion, not for a rare big picture (the
    // felt of a full redraw) or the many of a first frame.
    size_t kept = 0;
    const auto trim = [&kept](SpriteRaster::Raster& raster) {
        const size_t bytes = raster.pixels.capacity() * sizeof(uint32_t);
        if (kept + bytes > kMaxScratchBytes)
            raster = {};
        else
            kept += bytes;
    };
    for (SpriteRaster::Raster& raster : baseRasters_) trim(raster);
    for (SpriteRaster::Raster& raster : tintedRasters_) trim(raster);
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
        spareBytes_ -= TextureBytes(spare.width, spare.height);
        width = spare.width;
        height = spare.height;
        return spare.texture;
    }
    width = RoundedUp(width);
    height = RoundedUp(height);
    return SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width,
                             height);
}

SdlSpriteCache::Entry SdlSpriteCache::Upload(const Variant& variant, size_t& bytes) {
    const SpriteRaster::Raster& raster = *variant.raster;
    if (raster.empty()) return {};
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
    SDL_SetTextureBlendMode(texture, variant.allOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    bytes = TextureBytes(width, height);
    return {texture, source, {raster.x, raster.y, raster.width, raster.height}, variant.opaque};
}

}  // namespace engine
