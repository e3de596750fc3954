#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <compare>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/LruCache.h"
#include "engine/MipImage.h"
#include "engine/Vector2.h"

namespace engine {

// Texts rendered in DejaVu Sans (regular and bold) from the system's font folder. Glyphs are
// rendered white and tinted when drawn, so a text that changes colour or fades reuses its
// rendering. Rendered texts are kept in a cache bounded by count and by memory.
class SdlText {
public:
    static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
    static constexpr size_t kMaxEntries = 512;
    static constexpr size_t kMaxBytes = 64u << 20;
    // Larger sizes are drawn scaled up from this one (a zoomed-in label, a huge window).
    static constexpr int kMaxPixelSize = 256;

    enum class Wrap { Left, Center, Right };

    struct Key {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapWidth = 0;  // pixels; 0 breaks lines at newlines only
        Wrap wrapAlign = Wrap::Left;
        // With a box height the text is fitted into wrapWidth x boxHeight (engine/ui/TextFit):
        // broken at spaces only, made smaller down to minPixelSize, then cut with an ellipsis.
        int boxHeight = 0;
        int minPixelSize = 0;
        bool singleLine = false;
        auto operator<=>(const Key&) const = default;
    };

    struct Rendered {
        // With a graphics card the texture. With the software renderer the pixels, so that a
        // coloured, faded or shadowed text is drawn from a prepared copy (SdlSpriteCache)
        // rather than blended with SDL's slow tinting; its texture is made only when the text
        // is copied as it is (TextureOf), so most texts are not held twice.
        SDL_Texture* texture = nullptr;
        std::shared_ptr<MipImage> pixels;
        Vector2 pixelSize;
        // Tells this rendering apart from every other.
        uint64_t id = 0;
        bool drawable() const { return texture || pixels; }
    };

    SdlText(SDL_Renderer* renderer, std::filesystem::path fontDir = kDefaultFontDir);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool ready() const { return regular_ && bold_; }
    // The rendering of `key`, made now when not cached; nullptr for empty text or no font.
    // What Get hands out stays usable until the next FreeForgotten, even when later calls
    // push it out of the cache: a frame gathers all its texts before it draws them.
    Rendered* Get(const Key& key);
    // The rendering's texture, made now from its pixels when it has none yet; nullptr when
    // that fails (logged).
    SDL_Texture* TextureOf(Rendered& rendered);
    // Frees what was pushed out of the cache since the last call (call between frames).
    void FreeForgotten();
    size_t cachedCount() const { return cache_.size(); }

private:
    class FontMeasure;
    // The text and size to render for `key`: fitted into its box when it has one.
    Key Fitted(const Key& key);

    SDL_Renderer* renderer_;
    bool keepPixels_ = false;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    LruCache<Key, Rendered> cache_;
    std::vector<Rendered> forgotten_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
