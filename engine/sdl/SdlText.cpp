/*
 * Renders text with SDL_ttf and keeps the results in a cache, so a text is fitted and rendered
 * only when its key is not found there. Get shrinks or breaks the text to its box through Fitted,
 * renders it in white and stores either pixels or a texture; TextureOf makes the texture later for
 * an entry that has only pixels. Entries dropped by the cache wait in a list until FreeForgotten
 * destroys their textures. The two fonts are shared, and measuring changes their size, so
 * rendering sets the size again afterwards.
 */
#include "engine/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/ui/TextFit.h"

namespace engine {

namespace {

// Only the size the fonts are opened at; measuring and rendering each set their own before using a
// font.
constexpr int kOpenSize = 24;
// What the font renderer renders blended text in.
constexpr Uint32 kGlyphFormat = SDL_PIXELFORMAT_ARGB8888;

TTF_Font* OpenFont(const std::filesystem::path& file) {
    TTF_Font* font = TTF_OpenFont(file.string().c_str(), kOpenSize);
    if (!font)
        Log::Error("SdlText: cannot open the font '" + file.string() + "': " + TTF_GetError());
    return font;
}

int WrapAlignOf(SdlText::Wrap wrap) {
    switch (wrap) {
        case SdlText::Wrap::Center:
            return TTF_WRAPPED_ALIGN_CENTER;
        case SdlText::Wrap::Right:
            return TTF_WRAPPED_ALIGN_RIGHT;
        default:
            return TTF_WRAPPED_ALIGN_LEFT;
    }
}

// The rendered glyphs (white, with their coverage as alpha) as pixels; nullptr when they cannot
// be converted.
std::shared_ptr<MipImage> PixelsOf(SDL_Surface& surface) {
    // RGBA32 means the bytes R, G, B, A in memory order on any machine. The pitch is passed along
    // because a surface's rows may be longer than width * 4.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(&surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto pixels = std::make_shared<MipImage>(MipImage::FromRgba(
        static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch));
    SDL_FreeSurface(rgba);
    return pixels;
}

}  // namespace

// Widths in pixels of the font as it renders, at whole pixel sizes.
class SdlText::FontMeasure : public TextMeasure {
public:
    FontMeasure(TTF_Font* regular, TTF_Font* bold) : regular_(regular), bold_(bold) {}

    float Width(std::string_view text, float fontSize, bool bold) const override {
        TTF_Font* font = bold ? bold_ : regular_;
        // This changes the shared font itself, and the size stays set after the call.
        TTF_SetFontSize(font, PixelSize(fontSize));
        int width = 0;
        int height = 0;
        // A string_view need not end in a zero byte, which SDL_ttf relies on.
        const std::string copy(text);
        // A text that cannot be measured counts as having no width, so it never looks too wide.
        if (TTF_SizeUTF8(font, copy.c_str(), &width, &height) != 0) return 0;
        return static_cast<float>(width);
    }
    // The regular font's line skip serves for bold text as well.
    float LineHeight(float fontSize) const override {
        TTF_SetFontSize(regular_, PixelSize(fontSize));
        return static_cast<float>(TTF_FontLineSkip(regular_));
    }
    // Rounds to the nearest whole size and keeps it in range: 17.5 becomes 18, and 0.3 rounds to 0
    // and is raised to 1.
    static int PixelSize(float size) {
        return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    }

private:
    TTF_Font* regular_;
    TTF_Font* bold_;
};

SdlText::SdlText(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : renderer_(renderer), cache_(kMaxEntries, kMaxBytes, [this](Rendered& rendered) {
          // The texture is not destroyed here, so it can still be drawn until FreeForgotten runs.
          // Clearing the entry leaves the list as the sole holder of the raw texture pointer.
          forgotten_.push_back(std::move(rendered));
          rendered = {};
      }) {
    SDL_RendererInfo info;
    // Pixels are kept only for SDL's software renderer; with any other driver, or no renderer, Get
    // goes straight to a texture.
    keepPixels_ = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                  std::string(info.name) == "software";
    if (TTF_WasInit() == 0 && TTF_Init() != 0) {
        Log::Error(std::string("SdlText: cannot start the font renderer: ") + TTF_GetError());
        return;
    }
    regular_ = OpenFont(fontDir / "DejaVuSans.ttf");
    bold_ = OpenFont(fontDir / "DejaVuSans-Bold.ttf");
}

SdlText::~SdlText() {
    // Clearing first moves the remaining entries to the forgotten list, so the next call destroys
    // their textures too.
    cache_.Clear();
    FreeForgotten();
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
}

// Returns the cached rendering of the key, making it on a miss; nullptr when there is nothing to
// draw or rendering failed. An empty text or a size of 0 is turned away before the cache and
// leaves no entry.
SdlText::Rendered* SdlText::Get(const Key& key) {
    if (key.text.empty() || key.pixelSize <= 0 || !ready()) return nullptr;
    if (Rendered* cached = cache_.Find(key)) return cached->drawable() ? cached : nullptr;

    // The result is stored under the key as asked, not as fitted, so a later call with the same
    // key skips the fitting too.
    const Key shown = Fitted(key);
    TTF_Font* font = shown.bold ? bold_ : regular_;
    // Has to come after Fitted, which may leave the font at another size it tried.
    TTF_SetFontSize(font, std::min(shown.pixelSize, kMaxPixelSize));
    TTF_SetFontWrappedAlign(font, WrapAlignOf(shown.wrapAlign));
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines at newlines only. A negative one is raised to 0, as the cast
    // would turn it into a huge width.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, shown.text.c_str(), white, static_cast<Uint32>(std::max(shown.wrapWidth, 0)));
    Rendered rendered;
    if (surface) {
        rendered.pixelSize = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
        if (keepPixels_) rendered.pixels = PixelsOf(*surface);
        // Also the way out when the pixels could not be converted: the text then gets a texture at
        // once.
        if (!rendered.pixels) rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    if (!rendered.drawable()) {
        // Remembered as failed, so a text that cannot be drawn is logged once, not every frame.
        Log::Error("SdlText: cannot render '" + key.text + "': " +
                   (surface ? SDL_GetError() : TTF_GetError()));
        cache_.Insert(key, Rendered{}, 0);
        return nullptr;
    }
    if (rendered.texture) SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    // A text rendered again after being dropped gets a new number, so it can be told from its
    // earlier rendering.
    rendered.id = nextId_++;
    // Counted with room for a texture beside the pixels.
    const size_t bytes = static_cast<size_t>(rendered.pixelSize.x * rendered.pixelSize.y) * 4 *
                         (rendered.pixels ? 2 : 1);
    return &cache_.Insert(key, std::move(rendered), bytes);
}

// Makes the texture on first use and stores it in the entry, so later calls return it at once.
SDL_Texture* SdlText::TextureOf(Rendered& rendered) {
    if (rendered.texture || !rendered.pixels) return rendered.texture;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes = rendered.pixels->ToRgba(width, height);
    // The surface borrows the bytes without copying them, so the vector has to outlive it.
    if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
            bytes.data(), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32)) {
        // In the font renderer's own format, as the text was first rendered: the software
        // renderer blends each format with its own rounding.
        if (SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(surface, kGlyphFormat, 0)) {
            rendered.texture = SDL_CreateTextureFromSurface(renderer_, glyphs);
            SDL_FreeSurface(glyphs);
        }
        SDL_FreeSurface(surface);
    }
    // A failure in any step above ends here. The entry keeps its pixels and no texture, so the
    // next call tries again.
    if (!rendered.texture) {
        Log::Error(std::string("SdlText: cannot make a texture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
    return rendered.texture;
}

SdlText::Key SdlText::Fitted(const Key& key) {
    // Without both a width and a height there is no box to fit, and the text is rendered at the
    // size asked for.
    if (key.boxHeight <= 0 || key.wrapWidth <= 0) return key;
    const FontMeasure measure(regular_, bold_);
    const TextFitRequest request{key.text,
                                 {static_cast<float>(key.wrapWidth), static_cast<float>(key.boxHeight)},
                                 static_cast<float>(key.pixelSize),
                                 static_cast<float>(key.minPixelSize),
                                 key.bold,
                                 key.singleLine};
    const FittedText fitted = FitText(request, measure);
    Key shown = key;
    shown.text = fitted.text;
    // Rounded as in measuring, so the text is rendered at the size its lines were broken for: 23.6
    // is measured and drawn at 24.
    shown.pixelSize = FontMeasure::PixelSize(fitted.fontSize);
    // The lines are broken already; SDL_ttf only follows the newlines.
    shown.wrapWidth = 0;
    return shown;
}

// To be called when nothing still to be drawn uses a dropped entry's texture.
void SdlText::FreeForgotten() {
    for (Rendered& rendered : forgotten_)
        if (rendered.texture) SDL_DestroyTexture(rendered.texture);
    forgotten_.clear();
}

}  // namespace engine
