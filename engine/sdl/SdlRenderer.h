#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/QuadProjection.h"
#include "engine/Rect.h"

namespace engine {

class GameObject;
class Graphic;
class Image;
class RectTransform;
class Scene;
class SdlText;
class SdlTextures;
class SdlWindow;
class Shadow;
class Text;
class Transform;

// Draws a scene into the window. Objects are drawn in hierarchy order, depth first, each
// object's graphics before its children; the subtree tagged "CardHolder" is drawn after all
// others so that cards in flight pass over the table. Every graphic (Image, Text) on an active
// object with a rectangle is drawn as its rectangle's four world corners seen through the main
// camera, so turns about any axis show as the projected quad: a card flipped about y narrows to
// its edge. Colours are tinted with the graphic's colour and its effective alpha; a Shadow on
// the object draws the graphic once more first, offset and in the shadow's colour.
class SdlRenderer {
public:
    static constexpr const char* kDrawnLastTag = "CardHolder";

    struct Counts {
        int graphics = 0;
        int triangles = 0;
    };

    SdlRenderer(SdlWindow& window, SdlTextures& textures, SdlText& text);

    // Draws one frame into the back buffer; presenting it is the caller's.
    void Draw(const Scene& scene);
    // What the last frame drew.
    Counts counts() const { return counts_; }
    int64_t frame() const { return frame_; }

private:
    struct Batch {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() {
            vertices.clear();
            indices.clear();
        }
    };

    void DrawTree(const Transform& transform, bool drawingLast);
    void DrawObject(const GameObject& object);
    void DrawImage(const Image& image, const RectTransform& rect, const Shadow* shadow);
    void DrawText(const Text& text, const RectTransform& rect, const Shadow* shadow);
    // The image's geometry in `batch_` for the rectangle seen as `quad`.
    void BuildImage(const Image& image, Vector2 rectSize, Vector2 pictureSize, float border,
                    const ScreenQuad& quad, SDL_Color color);
    // The texture the next quads show (nullptr: plain colour), with its size in pixels.
    void Use(SDL_Texture* texture, Vector2 pixelSize, bool opaque = false);
    // Draws `picture` (a part of the texture in use) into the quad: copied when the quad is an
    // unturned rectangle, else as triangles, cut into pieces where the software renderer needs.
    void AddQuad(const ScreenQuad& quad, const Rect& picture, SDL_Color color);
    bool Copy(const ScreenQuad& quad, const Rect& picture, SDL_Color color);
    void AddTriangles(const ScreenQuad& quad, const Rect& picture, SDL_Color color);
    // Draws the triangles gathered so far.
    void Flush();

    SdlWindow& window_;
    SdlTextures& textures_;
    SdlText& text_;
    QuadProjection projection_{nullptr, Letterbox({1, 1}, 1, 1)};
    std::vector<const Transform*> drawnLast_;
    Batch batch_;
    SDL_Texture* texture_ = nullptr;
    Vector2 texturePixels_;
    bool textureOpaque_ = false;
    // The product of area and texel coordinates above which triangles must be cut (0: never).
    double splitLimit_ = 0;
    Counts counts_;
    int64_t frame_ = 0;
};

}  // namespace engine
