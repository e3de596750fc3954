#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/GraphicLayout.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/SdlTextures.h"
#include "engine/sdl/SdlWindow.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"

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
    : window_(window), textures_(textures), text_(text) {
    if (window_.rendererName() == "software") splitLimit_ = kSoftwareSplitLimit;
}

void SdlRenderer::Draw(const Scene& scene) {
    ++frame_;
    counts_ = {};
    SDL_Renderer* renderer = window_.renderer();
    const Letterbox box = window_.letterbox();
    projection_ = QuadProjection(FindCamera(scene), box);

    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    // Nothing spills into the bars, not even a card flying off the table.
    const SDL_Rect canvas{static_cast<int>(std::lround(box.offset().x)),
                          static_cast<int>(std::lround(box.offset().y)),
                          static_cast<int>(std::lround(box.viewportSize().x)),
                          static_cast<int>(std::lround(box.viewportSize().y))};
    SDL_RenderSetClipRect(renderer, &canvas);

    drawnLast_.clear();
    for (const Transform* root : scene.roots()) DrawTree(*root, false);
    // Drawing a held subtree may find another one inside it; those come after, in order.
    for (size_t i = 0; i < drawnLast_.size(); ++i) DrawTree(*drawnLast_[i], true);
}

void SdlRenderer::DrawTree(const Transform& transform, bool drawingLast) {
    const GameObject& object = transform.gameObject();
    if (!object.activeSelf() || object.isDestroyed()) return;
    if (!drawingLast && object.CompareTag(kDrawnLastTag)) {
        drawnLast_.push_back(&transform);
        return;
    }
    DrawObject(object);
    for (const Transform* child : transform.children()) DrawTree(*child, false);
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
    const SdlTextures::Picture* picture =
        image.sprite.empty() ? nullptr : textures_.Get(image.sprite.path, frame_);
    SDL_Texture* texture = picture ? picture->texture : nullptr;
    const Vector2 pictureSize = picture ? picture->designSize : image.sprite.size;
    const float border = picture ? picture->border : 0;
    const Vector2 rectSize = rect.size();
    Use(texture, picture ? picture->pixelSize : Vector2{}, picture && picture->opaque);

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
    Flush();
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
                    AddQuad(quad.Sub(patch.area), patch.picture, color);
            } else {
                const GraphicLayout::Fan fan = GraphicLayout::RadialFill(
                    image.fillMethod, image.fillOrigin, image.fillClockwise, image.fillAmount());
                if (fan.size() < 3) return;
                const int first = static_cast<int>(batch_.vertices.size());
                for (Vector2 uv : fan) {
                    const Vector2 p = quad.At(uv);
                    batch_.vertices.push_back({{p.x, p.y}, color, {uv.x, 1 - uv.y}});
                }
                for (int i = 1; i + 1 < static_cast<int>(fan.size()); ++i)
                    batch_.indices.insert(batch_.indices.end(), {first, first + i, first + i + 1});
            }
            return;
        case Image::Type::Sliced:
            for (const auto& patch : GraphicLayout::Sliced(rectSize, pictureSize, border))
                AddQuad(quad.Sub(patch.area), patch.picture, color);
            return;
        default:
            if (image.preserveAspect)
                AddQuad(quad.Sub(GraphicLayout::AspectFit(rectSize, pictureSize)), {0, 0, 1, 1},
                        color);
            else
                AddQuad(quad, {0, 0, 1, 1}, color);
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
    const SdlText::Key key{text.text, pixelSize, text.bold,
                           static_cast<int>(std::lround(rectSize.x * pixelsPerUnit)),
                           WrapOf(text.alignment)};
    const SdlText::Rendered* rendered = text_.Get(key);
    if (!rendered) return;

    // Past the largest rendered size the texture is drawn scaled up.
    const float enlarge = std::max(1.0f, idealPixels / static_cast<float>(pixelSize));
    const Vector2 contentSize = rendered->pixelSize * (enlarge / pixelsPerUnit);
    ScreenQuad placed = quad.Sub(GraphicLayout::Aligned(rectSize, contentSize, text.alignment));
    if (placed.IsAxisAligned() && enlarge == 1.0f) placed = placed.SnappedToPixels();
    Use(rendered->texture, rendered->pixelSize);

    if (shadowAlpha > 0)
        AddQuad(placed.Offset(projection_.DesignVectorToWindow(shadow->effectDistance)),
                {0, 0, 1, 1}, ToSdl(shadow->effectColor, shadowAlpha));
    if (alpha > 0) {
        AddQuad(placed, {0, 0, 1, 1}, ToSdl(text.color, alpha));
        ++counts_.graphics;
    }
    Flush();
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
