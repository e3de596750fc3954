#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/Camera.h"
#include "engine/DrawOrder.h"
#include "engine/GameObject.h"
#include "engine/GraphicLayout.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/sdl/SdlSpriteCache.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextFit.h"

namespace engine {

namespace {

// Below this (in square pixels) a rectangle is seen edge on and nothing of it shows.
constexpr float kMinDoubleArea = 0.01f;

// SDL's software triangle filler multiplies a triangle's doubled fixed-point area by texel
// coordinates in 32 bits and crashes when that overflows (a full-window felt does). Quads whose
// area times texel extent pass this bound, with a safety factor of two, are drawn in pieces.
constexpr double kSoftwareSplitLimit = 2147483648.0 / 4 / 2;

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

SDL_Color ToSdl(Color color, float alpha) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(alpha)};
}

const Camera* FindCamera(const Scene& scene) {
    if (GameObject* tagged = scene.FindWithTag("MainCamera"))
        if (const Camera* camera = tagged->GetComponent<Camera>()) return camera;
    return scene.FindObjectOfType<Camera>();
}

const Shadow* EnabledShadow(const GameObject& object) {
    const Shadow* shadow = object.GetComponent<Shadow>();
    return shadow && shadow->enabled() ? shadow : nullptr;
}

// The shadow's alpha: its own, times the graphic's when asked, always times the touch groups'.
float ShadowAlpha(const Shadow& shadow, const Graphic& graphic) {
    const float groups = CanvasGroup::GroupAlpha(graphic.gameObject());
    const float own = shadow.useGraphicAlpha ? std::clamp(graphic.color.a, 0.0f, 1.0f) : 1.0f;
    return shadow.effectColor.a * own * groups;
}

// How many times what is left of a step is cut around a later opaque one before it is drawn.
constexpr int kCoverDepth = 3;

// The prepared copies may take this many half frames' worth of pixels: a frame and a half, so
// that a screen's dimmed felt (a whole frame) leaves room for its buttons and texts, and a
// table's cards with their shadows fit with room for those in flight. (Live play at
// 1920 x 1080 drew as fast with 12 MB as with 16 MB or 33 MB.)
constexpr size_t kCopyHalfFrames = 3;

// Texts' pixels are told apart from pictures' in the prepared copies by this bit.
constexpr uint64_t kTextImageIds = uint64_t{1} << 63;

// What decides a step's pixels, folded into one number.
class StepHash {
public:
    void Add(uint64_t value) {
        hash_ = (hash_ ^ value) * 0x100000001b3ull;
        hash_ ^= hash_ >> 29;
    }
    void Add(float value) { Add(uint64_t{std::bit_cast<uint32_t>(value)}); }
    void Add(Vector2 point) {
        Add(point.x);
        Add(point.y);
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 0xcbf29ce484222325ull;
};

uint64_t PackColor(SDL_Color color) {
    return uint64_t{color.r} << 24 | uint64_t{color.g} << 16 | uint64_t{color.b} << 8 | color.a;
}

// The pixels a quad may touch, with one more all round for the fade of a turned edge.
PixelRect BoundsOf(const Vector2* points, int count) {
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, points[i].x);
        maxX = std::max(maxX, points[i].x);
        minY = std::min(minY, points[i].y);
        maxY = std::max(maxY, points[i].y);
    }
    // Far outside the window nothing is drawn; the clamp keeps the numbers in range.
    const auto pixel = [](float v) { return std::clamp(v, -1e6f, 1e6f); };
    const int x0 = static_cast<int>(std::floor(pixel(minX))) - 1;
    const int y0 = static_cast<int>(std::floor(pixel(minY))) - 1;
    const int x1 = static_cast<int>(std::ceil(pixel(maxX))) + 1;
    const int y1 = static_cast<int>(std::ceil(pixel(maxY))) + 1;
    return {x0, y0, x1 - x0, y1 - y0};
}

uint64_t TextIdentity(const SdlText::Key& key) {
    StepHash hash;
    hash.Add(uint64_t{std::hash<std::string>{}(key.text)});
    hash.Add(uint64_t(static_cast<uint32_t>(key.pixelSize)));
    hash.Add(uint64_t(static_cast<uint32_t>(key.wrapWidth)));
    hash.Add(uint64_t(key.bold ? 1 : 0) << 8 | static_cast<uint64_t>(key.wrapAlign));
    hash.Add(uint64_t(static_cast<uint32_t>(key.boxHeight)) << 32 |
             uint64_t(static_cast<uint32_t>(key.minPixelSize)) << 1 | (key.singleLine ? 1 : 0));
    return hash.value();
}

bool IsSoftware(const SdlWindow& window) {
    return window.rendererName() == "software";
}

SdlText::Wrap WrapOf(Text::Alignment alignment) {
    switch (static_cast<int>(alignment) % 3) {
        case 1:
            return SdlText::Wrap::Center;
        case 2:
            return SdlText::Wrap::Right;
        default:
            return SdlText::Wrap::Left;
    }
}

}  // namespace

SdlRenderer::SdlRenderer(SdlWindow& window, SdlTextures& textures, SdlText& text)
    : window_(window), textures_(textures), text_(text), software_(IsSoftware(window)) {
    if (software_) {
        splitLimit_ = kSoftwareSplitLimit;
        SDL_AddEventWatch(WatchWindow, this);
    }
}

SdlRenderer::~SdlRenderer() {
    if (software_) SDL_DelEventWatch(WatchWindow, this);
    copies_.reset();
}

int SDLCALL SdlRenderer::WatchWindow(void* renderer, SDL_Event* event) {
    auto& self = *static_cast<SdlRenderer*>(renderer);
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        self.keptFrameLost_ = true;
    } else if (event->type == SDL_WINDOWEVENT &&
               event->window.windowID == SDL_GetWindowID(self.window_.window())) {
        switch (event->window.event) {
            // SDL makes the window's picture anew after these; what it shows then is unknown.
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESIZED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                self.keptFrameLost_ = true;
                break;
            default:
                break;
        }
    }
    return 0;
}

void SdlRenderer::SetPlainDrawing(bool plain) {
    plain_ = plain;
    // The kept frame missed whatever was drawn meanwhile.
    dirty_.Invalidate();
}

void SdlRenderer::ForgetCopies() {
    if (copies_) copies_->Clear();
    dirty_.Invalidate();
}

int64_t SdlRenderer::madeCopies() const {
    return copies_ ? copies_->made() : 0;
}

size_t SdlRenderer::keptBytes() const {
    return copies_ ? copies_->bytes() : 0;
}

void SdlRenderer::Draw(const Scene& scene) {
    ++frame_;
    counts_ = {};
    // What the text cache let go during the last frame was still drawn in it.
    text_.FreeForgotten();
    const Letterbox box = window_.letterbox();
    projection_ = QuadProjection(FindCamera(scene), box);

    steps_.clear();
    fanVertices_.clear();
    DrawOrder::Walk(scene, laterPasses_, [this](const GameObject& object) { DrawObject(object); });

    // Nothing spills into the bars, not even a card flying off the table.
    const SDL_Rect canvas{static_cast<int>(std::lround(box.offset().x)),
                          static_cast<int>(std::lround(box.offset().y)),
                          static_cast<int>(std::lround(box.viewportSize().x)),
                          static_cast<int>(std::lround(box.viewportSize().y))};
    if (keepsFrames() && PrepareKeptFrame())
        Compose(canvas);
    else
        DrawAll(canvas);
}

void SdlRenderer::DrawAll(const SDL_Rect& canvas) {
    SDL_Renderer* renderer = window_.renderer();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderSetClipRect(renderer, &canvas);
    for (const Step& step : steps_) Execute(step, nullptr);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    counts_.redrawnPixels = int64_t{width} * height;
}

bool SdlRenderer::PrepareKeptFrame() {
    SDL_Renderer* renderer = window_.renderer();
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    if (width <= 0 || height <= 0) return false;
    const bool resized = width != keptWidth_ || height != keptHeight_;
    if (!keptFrameLost_.exchange(false) && !resized) return true;

    keptWidth_ = width;
    keptHeight_ = height;
    // The bars beside the table too: a new window picture may hold anything.
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    if (resized || !copies_) {
        const size_t frameBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        copies_ = std::make_unique<SdlSpriteCache>(renderer, kCopyHalfFrames * frameBytes / 2);
    }
    dirty_.Invalidate();
    return true;
}

void SdlRenderer::Compose(const SDL_Rect& canvas) {
    regionSteps_.clear();
    for (const Step& step : steps_) regionSteps_.push_back({step.key, step.bounds});
    const std::vector<PixelRect> rects =
        dirty_.Update(regionSteps_, {canvas.x, canvas.y, canvas.w, canvas.h});

    SDL_Renderer* renderer = window_.renderer();
    prepared_.assign(steps_.size(), Prepared{});
    requests_.clear();
    requestSteps_.clear();
    for (size_t i = 0; i < steps_.size(); ++i) {
        for (const PixelRect& rect : rects) {
            if (!steps_[i].bounds.Intersects(rect)) continue;
            SdlSpriteCache::Request request;
            prepared_[i] = Prepare(steps_[i], request);
            if (prepared_[i].copy) {
                requests_.push_back(request);
                requestSteps_.push_back(i);
            }
            break;
        }
    }
    // All copies at once: those missing are made together.
    copies_->GetAll(requests_, foundSprites_);
    for (size_t k = 0; k < requestSteps_.size(); ++k) {
        Prepared& prepared = prepared_[requestSteps_[k]];
        prepared.sprite = foundSprites_[k];
        prepared.opaque = prepared.sprite.opaque;
    }
    for (const PixelRect& rect : rects) {
        DrawRect(rect);
        counts_.redrawnPixels += rect.area();
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

SdlRenderer::Prepared SdlRenderer::Prepare(const Step& step, SdlSpriteCache::Request& request) {
    Prepared prepared;
    if (step.vertexCount > 0) return prepared;
    const ScreenQuad& quad = step.quad;
    const bool straight = quad.IsAxisAligned();
    const Vector2 across = quad.corners[3] - quad.corners[0];
    const Vector2 up = quad.corners[0] - quad.corners[1];
    // Upright: not a quarter turn, not mirrored.
    const bool upright = straight && std::fabs(across.y) < 0.01f && across.x > 0 && up.y > 0;
    const SDL_Color c = step.color;
    const bool untinted = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    const bool atOwnSize = std::fabs(across.x - step.part.width * step.source.pixels.x) < 0.5f &&
                           std::fabs(up.y - step.part.height * step.source.pixels.y) < 0.5f;
    // A picture or text shown at its own size, upright and untinted, is copied as it is: no
    // copy of it needs to be kept, and the felt is copied without blending.
    if (step.source.copyable && step.source.image && !(upright && untinted && atOwnSize)) {
        prepared.copy = true;
        request = {step.source.image,
                   step.source.imageId,
                   step.part,
                   quad,
                   c,
                   straight ? SpriteRaster::Edge::Clamp : SpriteRaster::Edge::Transparent};
        return prepared;
    }
    // Copied as it is, an opaque picture covers its rectangle (less the rounding of its edges).
    const SdlTextures::Picture* picture = step.source.picture;
    if (picture && picture->opaque && c.a == 255 && upright) {
        const PixelRect& b = step.bounds;
        prepared.opaque = {b.x + 2, b.y + 2, b.width - 4, b.height - 4};
    }
    return prepared;
}

void SdlRenderer::DrawRect(const PixelRect& rect) {
    SDL_Renderer* renderer = window_.renderer();
    const SDL_Rect clip{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderSetClipRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &clip);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    opaqueSteps_.clear();
    for (size_t i = 0; i < steps_.size(); ++i)
        if (prepared_[i].opaque.Intersects(rect)) opaqueSteps_.push_back(i);
    for (size_t i = 0; i < steps_.size(); ++i) {
        const PixelRect visible = steps_[i].bounds.Intersection(rect);
        if (!visible.empty()) DrawUncovered(i, visible, kCoverDepth);
    }
}

void SdlRenderer::DrawUncovered(size_t step, const PixelRect& area, int depth) {
    // The later step that hides the most of it (a card of a fan hides most of the one before,
    // a card its own shadow, the top card of the stock the ones under it).
    PixelRect hidden;
    for (auto j = opaqueSteps_.rbegin(); j != opaqueSteps_.rend() && *j > step; ++j) {
        const PixelRect covered = prepared_[*j].opaque.Intersection(area);
        if (covered.area() > hidden.area()) hidden = covered;
    }
    if (hidden == area) return;
    if (hidden.empty() || depth == 0) {
        const SDL_Rect clip{area.x, area.y, area.width, area.height};
        SDL_RenderSetClipRect(window_.renderer(), &clip);
        Execute(steps_[step], &prepared_[step]);
        return;
    }
    // What is left may be hidden by others again (a card under two of a fan).
    PixelRect pieces[4];
    const int count = area.Subtract(hidden, pieces);
    for (int k = 0; k < count; ++k) DrawUncovered(step, pieces[k], depth - 1);
}

void SdlRenderer::DrawObject(const GameObject& object) {
    const RectTransform* rect = object.GetComponent<RectTransform>();
    if (!rect) return;
    const Shadow* shadow = EnabledShadow(object);
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const auto* image = dynamic_cast<const Image*>(component.get()))
            DrawImage(*image, *rect, shadow);
        else if (const auto* text = dynamic_cast<const Text*>(component.get()))
            DrawText(*text, *rect, shadow);
    }
}

void SdlRenderer::DrawImage(const Image& image, const RectTransform& rect, const Shadow* shadow) {
    const float alpha = image.EffectiveAlpha();
    const float shadowAlpha = shadow ? ShadowAlpha(*shadow, image) : 0;
    if (alpha <= 0 && shadowAlpha <= 0) return;
    const ScreenQuad quad = projection_.Project(rect);
    if (std::fabs(quad.DoubleArea()) < kMinDoubleArea) return;

    // An image without a picture is a plain rectangle in its colour.
    SdlTextures::Picture* picture =
        image.sprite.empty() ? nullptr : textures_.Get(image.sprite.path, frame_);
    const Vector2 pictureSize = picture ? picture->designSize : image.sprite.size;
    const float border = picture ? picture->border : 0;
    const Vector2 rectSize = rect.size();
    source_ = {};
    if (picture) {
        source_.picture = picture;
        source_.pixels = picture->pixelSize;
        source_.opaque = picture->opaque;
        // Frames and panels too: their patches are as still as the cards resting on them.
        source_.copyable = image.type == Image::Type::Simple || image.type == Image::Type::Sliced;
        source_.image = picture->pixels.get();
        source_.imageId = picture->id;
        source_.identity = picture->id;
    }

    if (shadowAlpha > 0) {
        const ScreenQuad offset =
            quad.Offset(projection_.DesignVectorToWindow(shadow->effectDistance));
        BuildImage(image, rectSize, pictureSize, border, offset,
                   ToSdl(shadow->effectColor, shadowAlpha));
    }
    if (alpha > 0) {
        BuildImage(image, rectSize, pictureSize, border, quad, ToSdl(image.color, alpha));
        ++counts_.graphics;
    }
}

void SdlRenderer::BuildImage(const Image& image, Vector2 rectSize, Vector2 pictureSize,
                             float border, const ScreenQuad& quad, SDL_Color color) {
    using Method = Image::FillMethod;
    switch (image.type) {
        case Image::Type::Filled:
            if (image.fillMethod == Method::Horizontal || image.fillMethod == Method::Vertical) {
                const auto patch = GraphicLayout::LinearFill(image.fillMethod, image.fillOrigin,
                                                             image.fillAmount());
                if (patch.area.width > 0 && patch.area.height > 0)
                    AddStep(quad.Sub(patch.area), patch.picture, color);
            } else {
                const GraphicLayout::Fan fan = GraphicLayout::RadialFill(
                    image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
                if (fan.size() >= 3) AddFan(fan, quad, color);
            }
            return;
        case Image::Type::Sliced: {
            // Unrotated, each patch is put on whole pixels: two patches that each half cover the
            // pixel column they share would let the background show through as a thin line.
            const bool straight = quad.IsAxisAligned();
            for (const auto& patch : GraphicLayout::Sliced(rectSize, pictureSize, border)) {
                const ScreenQuad part = quad.Sub(patch.area);
                const ScreenQuad placed = straight ? part.RoundedToPixels() : part;
                if (std::fabs(placed.DoubleArea()) >= kMinDoubleArea)
                    AddStep(placed, patch.picture, color);
            }
            return;
        }
        default:
            if (image.preserveAspect)
                AddStep(quad.Sub(GraphicLayout::AspectFit(rectSize, pictureSize)), {0, 0, 1, 1},
                        color);
            else
                AddStep(quad, {0, 0, 1, 1}, color);
            return;
    }
}

void SdlRenderer::DrawText(const Text& text, const RectTransform& rect, const Shadow* shadow) {
    if (text.text.empty() || text.fontSize <= 0) return;
    const float alpha = text.EffectiveAlpha();
    const float shadowAlpha = shadow ? ShadowAlpha(*shadow, text) : 0;
    if (alpha <= 0 && shadowAlpha <= 0) return;
    const ScreenQuad quad = projection_.Project(rect);
    if (std::fabs(quad.DoubleArea()) < kMinDoubleArea) return;
    const Vector2 rectSize = rect.size();
    if (rectSize.x <= 0 || rectSize.y <= 0) return;

    // Rendered at the size it has on screen, so it stays sharp at any window size and scale.
    const Vector2 up = quad.corners[1] - quad.corners[0];
    const float pixelsPerUnit = up.Length() / rectSize.y;
    const float idealPixels = static_cast<float>(text.fontSize) * pixelsPerUnit;
    const int pixelSize =
        std::clamp(static_cast<int>(std::lround(idealPixels)), 0, SdlText::kMaxPixelSize);
    if (pixelSize <= 0) return;
    // Past the largest rendered size the texture is drawn scaled up, so its box is smaller.
    const float enlarge = std::max(1.0f, idealPixels / static_cast<float>(pixelSize));
    const float boxScale = pixelsPerUnit / enlarge;
    const SdlText::Key key{ShownText(text),
                           pixelSize,
                           text.bold,
                           static_cast<int>(std::lround(rectSize.x * boxScale)),
                           WrapOf(text.alignment),
                           static_cast<int>(std::lround(rectSize.y * boxScale)),
                           static_cast<int>(std::lround(text.SmallestFontSize() * boxScale)),
                           text.singleLine};
    SdlText::Rendered* rendered = text_.Get(key);
    if (!rendered) return;

    const Vector2 contentSize = rendered->pixelSize * (enlarge / pixelsPerUnit);
    ScreenQuad placed = quad.Sub(GraphicLayout::Aligned(rectSize, contentSize, text.alignment));
    if (placed.IsAxisAligned() && enlarge == 1.0f) placed = placed.SnappedToPixels();
    source_ = {};
    source_.text = rendered;
    source_.pixels = rendered->pixelSize;
    source_.copyable = true;
    source_.image = rendered->pixels.get();
    source_.imageId = kTextImageIds | rendered->id;
    source_.identity = TextIdentity(key);

    if (shadowAlpha > 0)
        AddStep(placed.Offset(projection_.DesignVectorToWindow(shadow->effectDistance)),
                {0, 0, 1, 1}, ToSdl(shadow->effectColor, shadowAlpha));
    if (alpha > 0) {
        AddStep(placed, {0, 0, 1, 1}, ToSdl(text.color, alpha));
        ++counts_.graphics;
    }
}

void SdlRenderer::AddStep(const ScreenQuad& quad, const Rect& part, SDL_Color color) {
    Step step;
    step.source = source_;
    step.quad = quad;
    step.part = part;
    step.color = color;
    step.bounds = BoundsOf(quad.corners, 4);
    StepHash hash;
    hash.Add(source_.identity);
    for (const Vector2& corner : quad.corners) hash.Add(corner);
    hash.Add(part.x);
    hash.Add(part.y);
    hash.Add(part.width);
    hash.Add(part.height);
    hash.Add(PackColor(color));
    step.key = hash.value();
    steps_.push_back(step);
}

void SdlRenderer::AddFan(const std::vector<Vector2>& fan, const ScreenQuad& quad, SDL_Color color) {
    Step step;
    step.source = source_;
    step.color = color;
    step.firstVertex = static_cast<int>(fanVertices_.size());
    step.vertexCount = static_cast<int>(fan.size());
    StepHash hash;
    hash.Add(source_.identity);
    hash.Add(PackColor(color));
    std::vector<Vector2> points;
    for (Vector2 uv : fan) {
        const Vector2 p = quad.At(uv);
        fanVertices_.push_back({{p.x, p.y}, color, {uv.x, 1 - uv.y}});
        points.push_back(p);
        hash.Add(p);
        hash.Add(uv);
    }
    step.bounds = BoundsOf(points.data(), static_cast<int>(points.size()));
    step.key = hash.value();
    steps_.push_back(step);
}

void SdlRenderer::Execute(const Step& step, const Prepared* prepared) {
    if (step.vertexCount > 0) {
        ExecuteFan(step);
        return;
    }
    if (prepared && prepared->copy) {
        if (prepared->sprite.texture) {
            SDL_RenderCopy(window_.renderer(), prepared->sprite.texture, &prepared->sprite.source,
                           &prepared->sprite.rect);
            counts_.triangles += 2;
        }
        return;
    }
    Use(TextureOf(step.source), step.source.pixels, step.source.opaque);
    AddQuad(step.quad, step.part, step.color);
    Flush();
}

void SdlRenderer::ExecuteFan(const Step& step) {
    Use(TextureOf(step.source), step.source.pixels);
    const int first = static_cast<int>(batch_.vertices.size());
    batch_.vertices.insert(batch_.vertices.end(), fanVertices_.begin() + step.firstVertex,
                           fanVertices_.begin() + step.firstVertex + step.vertexCount);
    for (int i = 1; i + 1 < step.vertexCount; ++i)
        batch_.indices.insert(batch_.indices.end(), {first, first + i, first + i + 1});
    Flush();
}

SDL_Texture* SdlRenderer::TextureOf(const Source& source) {
    if (source.picture) return textures_.TextureOf(*source.picture);
    if (source.text) return text_.TextureOf(*source.text);
    return nullptr;
}

void SdlRenderer::Use(SDL_Texture* texture, Vector2 pixelSize, bool opaque) {
    Flush();
    texture_ = texture;
    texturePixels_ = pixelSize;
    textureOpaque_ = opaque;
}

void SdlRenderer::AddQuad(const ScreenQuad& quad, const Rect& picture, SDL_Color color) {
    // An unturned rectangle is copied: the same picture as triangles, and many times faster in
    // the software renderer.
    if (quad.IsAxisAligned() && Copy(quad, picture, color)) return;
    const float texelExtent = std::max(texturePixels_.x, texturePixels_.y);
    const int pieces =
        texture_ ? GraphicLayout::SplitCount(quad.DoubleArea() / 2, texelExtent, splitLimit_) : 1;
    const float step = 1.0f / static_cast<float>(pieces);
    for (int row = 0; row < pieces; ++row) {
        for (int col = 0; col < pieces; ++col) {
            const Rect area{step * static_cast<float>(col), step * static_cast<float>(row), step,
                            step};
            const Rect part{picture.x + picture.width * area.x, picture.y + picture.height * area.y,
                            picture.width * step, picture.height * step};
            AddTriangles(pieces == 1 ? quad : quad.Sub(area), pieces == 1 ? picture : part, color);
        }
    }
}

bool SdlRenderer::Copy(const ScreenQuad& quad, const Rect& picture, SDL_Color color) {
    const Vector2 lowerLeft = quad.corners[0];
    const Vector2 upperRight = quad.corners[2];
    // Only rectangles whose own x runs along the window's x: a quarter turn needs triangles.
    if (std::fabs(quad.corners[3].y - lowerLeft.y) > 0.01f) return false;
    const SDL_FRect target{std::min(lowerLeft.x, upperRight.x), std::min(lowerLeft.y, upperRight.y),
                           std::fabs(upperRight.x - lowerLeft.x),
                           std::fabs(upperRight.y - lowerLeft.y)};
    Flush();
    SDL_Renderer* renderer = window_.renderer();
    if (!texture_) {
        SDL_SetRenderDrawColor(renderer, color.r, color.g, color.b, color.a);
        SDL_RenderFillRectF(renderer, &target);
        return true;
    }
    // Picture coordinates run up from the bottom; texture rows run down from the top.
    const SDL_Rect source{
        static_cast<int>(std::lround(picture.x * texturePixels_.x)),
        static_cast<int>(std::lround((1 - picture.y - picture.height) * texturePixels_.y)),
        std::max(1, static_cast<int>(std::lround(picture.width * texturePixels_.x))),
        std::max(1, static_cast<int>(std::lround(picture.height * texturePixels_.y)))};
    int flip = SDL_FLIP_NONE;
    if (upperRight.x < lowerLeft.x) flip |= SDL_FLIP_HORIZONTAL;
    if (upperRight.y > lowerLeft.y) flip |= SDL_FLIP_VERTICAL;
    // Untinted and opaque, a picture needs no blending: the software renderer copies it many
    // times faster (a full-window felt: 1 ms instead of 6, and 21 when tinted).
    const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
    const bool blend = !textureOpaque_ || color.a != 255;
    SDL_SetTextureBlendMode(texture_, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    if (tinted) SDL_SetTextureColorMod(texture_, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture_, color.a);
    // The plain copy where it can: the software renderer turns every flipped copy into a
    // rotation through temporary surfaces.
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(renderer, texture_, &source, &target);
    else
        SDL_RenderCopyExF(renderer, texture_, &source, &target, 0, nullptr,
                          static_cast<SDL_RendererFlip>(flip));
    if (tinted) SDL_SetTextureColorMod(texture_, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture_, 255);
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    counts_.triangles += 2;
    return true;
}

void SdlRenderer::AddTriangles(const ScreenQuad& quad, const Rect& picture, SDL_Color color) {
    const float u0 = picture.x;
    const float u1 = picture.x + picture.width;
    const float top = 1 - (picture.y + picture.height);
    const float bottom = 1 - picture.y;
    const SDL_FPoint uv[4] = {{u0, bottom}, {u0, top}, {u1, top}, {u1, bottom}};
    const int first = static_cast<int>(batch_.vertices.size());
    for (int i = 0; i < 4; ++i)
        batch_.vertices.push_back({{quad.corners[i].x, quad.corners[i].y}, color, uv[i]});
    batch_.indices.insert(batch_.indices.end(),
                          {first, first + 1, first + 2, first, first + 2, first + 3});
}

void SdlRenderer::Flush() {
    if (!batch_.indices.empty()) {
        SDL_RenderGeometry(window_.renderer(), texture_, batch_.vertices.data(),
                           static_cast<int>(batch_.vertices.size()), batch_.indices.data(),
                           static_cast<int>(batch_.indices.size()));
        counts_.triangles += static_cast<int>(batch_.indices.size() / 3);
    }
    batch_.Clear();
}

}  // namespace engine
