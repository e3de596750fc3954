#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <compare>
#include <filesystem>
#include <string>

#include "engine/LruCache.h"
#include "engine/Vector2.h"

namespace engine {

// Texts as textures, in DejaVu Sans (regular and bold) from the system's font folder. Glyphs are
// rendered white and tinted when drawn, so a text that changes colour or fades reuses its
// texture. Rendered texts are kept in a cache bounded by count and by memory.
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
        auto operator<=>(const Key&) const = default;
    };

    struct Rendered {
        SDL_Texture* texture = nullptr;
        Vector2 pixelSize;
    };

    SdlText(SDL_Renderer* renderer, std::filesystem::path fontDir = kDefaultFontDir);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    bool ready() const { return regular_ && bold_; }
    // The texture for `key`, rendered now when not cached; nullptr for empty text or no font.
    const Rendered* Get(const Key& key);
    size_t cachedCount() const { return cache_.size(); }

private:
    SDL_Renderer* renderer_;
    TTF_Font* regular_ = nullptr;
    TTF_Font* bold_ = nullptr;
    LruCache<Key, Rendered> cache_;
};

}  // namespace engine
