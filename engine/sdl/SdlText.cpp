#include "engine/sdl/SdlText.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/ui/TextFit.h"

namespace engine {

namespace {

constexpr int kOpenSize = 24;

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

}  // namespace

// Widths in pixels of the font as it renders, at whole pixel sizes.
class SdlText::FontMeasure : public TextMeasure {
public:
    FontMeasure(TTF_Font* regular, TTF_Font* bold) : regular_(regular), bold_(bold) {}

    float Width(std::string_view text, float fontSize, bool bold) const override {
        TTF_Font* font = bold ? bold_ : regular_;
        TTF_SetFontSize(font, PixelSize(fontSize));
        int width = 0;
        int height = 0;
        const std::string copy(text);
        if (TTF_SizeUTF8(font, copy.c_str(), &width, &height) != 0) return 0;
        return static_cast<float>(width);
    }
    float LineHeight(float fontSize) const override {
        TTF_SetFontSize(regular_, PixelSize(fontSize));
        return static_cast<float>(TTF_FontLineSkip(regular_));
    }
    static int PixelSize(float size) {
        return std::clamp(static_cast<int>(std::lround(size)), 1, kMaxPixelSize);
    }

private:
    TTF_Font* regular_;
    TTF_Font* bold_;
};

SdlText::SdlText(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : renderer_(renderer), cache_(kMaxEntries, kMaxBytes, [this](Rendered& rendered) {
          forgotten_.push_back(std::move(rendered));
          rendered = {};
      }) {
    SDL_RendererInfo info;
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
    cache_.Clear();
    FreeForgotten();
    if (regular_) TTF_CloseFont(regular_);
    if (bold_) TTF_CloseFont(bold_);
}

const SdlText::Rendered* SdlText::Get(const Key& key) {
    if (key.text.empty() || key.pixelSize <= 0 || !ready()) return nullptr;
    if (const Rendered* cached = cache_.Find(key)) return cached->texture ? cached : nullptr;

    const Key shown = Fitted(key);
    TTF_Font* font = shown.bold ? bold_ : regular_;
    TTF_SetFontSize(font, std::min(shown.pixelSize, kMaxPixelSize));
    TTF_SetFontWrappedAlign(font, WrapAlignOf(shown.wrapAlign));
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        font, shown.text.c_str(), white, static_cast<Uint32>(std::max(shown.wrapWidth, 0)));
    if (!surface) {
        // Remembered as failed, so a text that cannot be drawn is logged once, not every frame.
        Log::Error("SdlText: cannot render '" + key.text + "': " + TTF_GetError());
        cache_.Insert(key, Rendered{}, 0);
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    const Vector2 size{static_cast<float>(surface->w), static_cast<float>(surface->h)};
    size_t bytes = static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4;
    std::shared_ptr<MipImage> pixels;
    if (texture && keepPixels_) {
        if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0)) {
            pixels = std::make_shared<MipImage>(MipImage::FromRgba(
                static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch));
            SDL_FreeSurface(rgba);
            bytes *= 2;
        }
    }
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &cache_.Insert(key, Rendered{texture, size, std::move(pixels), nextId_++}, bytes);
}

SdlText::Key SdlText::Fitted(const Key& key) {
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
    shown.pixelSize = FontMeasure::PixelSize(fitted.fontSize);
    // The lines are broken already; SDL_ttf only follows the newlines.
    shown.wrapWidth = 0;
    return shown;
}

void SdlText::FreeForgotten() {
    for (Rendered& rendered : forgotten_)
        if (rendered.texture) SDL_DestroyTexture(rendered.texture);
    forgotten_.clear();
}

}  // namespace engine
