#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Color.h"
#include "engine/DirtyRegion.h"
#include "engine/PixelRect.h"
#include "engine/QuadProjection.h"
#include "engine/Rect.h"
#include "engine/sdl/SdlSpriteCache.h"
#include "engine/sdl/SdlText.h"
#include "engine/sdl/SdlTextures.h"

namespace engine {

class GameObject;
class Graphic;
class Image;
class RectTransform;
class Scene;
class SdlWindow;
class Shadow;
class Text;
class Transform;

// Draws a scene into the window, in DrawOrder: hierarchy order, depth first, each object's
// graphics before its children, the subtrees marked drawn last after all others (so that cards
// in flight pass over the table). Every graphic (Image, Text) on an active object with a
// rectangle is drawn as its rectangle's four world corners seen through the main camera, so turns about any axis show as the projected quad: a card flipped about y narrows to
// its edge. Colours are tinted with the graphic's colour and its effective alpha; a Shadow on
// the object draws the graphic once more first, offset and in the shadow's colour.
//
// A frame is first turned into a list of steps (a picture part, a text or a plain colour in a
// quad, or a fan of triangles), then the steps are drawn. With a graphics card every step is
// drawn every frame. With the software renderer the window's own picture keeps the frame (it
// draws into the window system's shared memory, which nothing clears between frames) and only
// the rectangles where this frame's steps differ from the last one's are drawn again
// (DirtyRegion), and whole pictures that are turned, scaled or tinted are copied from versions
// made once (SdlSpriteCache): a resting table costs its turn timer, a card in flight the strip
// it passes over.
class SdlRenderer {
public:
    struct Counts {
        int graphics = 0;
        // Triangles drawn, two for each copied rectangle.
        int triangles = 0;
        // The area drawn again (software renderer; otherwise the whole window).
        int64_t redrawnPixels = 0;
    };

    SdlRenderer(SdlWindow& window, SdlTextures& textures, SdlText& text);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws one frame into the back buffer; presenting it is the caller's.
    void Draw(const Scene& scene);
    // What the last frame drew.
    Counts counts() const { return counts_; }
    int64_t frame() const { return frame_; }
    // Whether frames are kept and drawn again only where they changed.
    bool keepsFrames() const { return software_ && !plain_; }
    // Draws every step of every frame as it is, the way it is drawn with a graphics card: no
    // kept frame, no prepared copies. For comparing pictures and timings with the software
    // renderer's own way.
    void SetPlainDrawing(bool plain);
    // Drops the prepared copies of pictures (call when pictures are unloaded); the next frame
    // is drawn whole.
    void ForgetCopies();
    // How many prepared copies were made since the start (0 with a graphics card).
    int64_t madeCopies() const;
    // Memory of the prepared copies (the kept frame is the window's own).
    size_t keptBytes() const;

private:
    // What a step shows.
    struct Source {
        SdlTextures::Picture* picture = nullptr;  // a picture of the asset folder, or
        SdlText::Rendered* text = nullptr;        // a text; neither: plain colour
        Vector2 pixels;
        bool opaque = false;
        // A picture, a frame's patch or a text (not a filling bar): may be drawn from a
        // prepared copy of `image` (software renderer).
        bool copyable = false;
        MipImage* image = nullptr;
        uint64_t imageId = 0;
        uint64_t identity = 0;
    };

    struct Step {
        Source source;
        ScreenQuad quad;
        Rect part{0, 0, 1, 1};
        SDL_Color color{};
        // A fan of triangles (radial fills): vertices in fanVertices_.
        int firstVertex = 0;
        int vertexCount = 0;
        PixelRect bounds;
        uint64_t key = 0;
    };

    // How a step goes into the kept frame, settled before any rectangle is drawn so that each
    // step knows what later ones hide of it.
    struct Prepared {
        // From a prepared copy (whose texture may be null: nothing shows).
        bool copy = false;
        SdlSpriteCache::Sprite sprite;
        // Wholly opaque here: whatever was drawn before cannot show.
        PixelRect opaque;
    };

    struct Batch {
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void Clear() {
            vertices.clear();
            indices.clear();
        }
    };

    // The scene as steps.
    void DrawObject(const GameObject& object);
    void DrawImage(const Image& image, const RectTransform& rect, const Shadow* shadow);
    void DrawText(const Text& text, const RectTransform& rect, const Shadow* shadow);
    // The image's steps for the rectangle seen as `quad`.
    void BuildImage(const Image& image, Vector2 rectSize, Vector2 pictureSize, float border,
                    const ScreenQuad& quad, SDL_Color color);
    void AddStep(const ScreenQuad& quad, const Rect& part, SDL_Color color);
    void AddFan(const std::vector<Vector2>& fan, const ScreenQuad& quad, SDL_Color color);

    // Drawing the steps.
    void DrawAll(const SDL_Rect& canvas);
    void Compose(const SDL_Rect& canvas);
    // Readies the kept frame; false when the window has no pixels. After the window's picture
    // was made anew (a new size), the next frame is drawn whole.
    bool PrepareKeptFrame();
    // Marks the kept frame lost on the window events that make the window's picture anew.
    static int SDLCALL WatchWindow(void* renderer, SDL_Event* event);
    // How the step is drawn; for a prepared copy, `request` says which.
    Prepared Prepare(const Step& step, SdlSpriteCache::Request& request);
    // Draws the steps that show in `rect` of the kept frame, each only where no later opaque
    // one hides it.
    void DrawRect(const PixelRect& rect);
    void DrawUncovered(size_t step, const PixelRect& area, int depth);
    // Draws a step, from its prepared copy when it has one.
    void Execute(const Step& step, const Prepared* prepared);
    void ExecuteFan(const Step& step);
    // The texture of a picture or text, made now when it has none yet; nullptr for plain
    // colour.
    SDL_Texture* TextureOf(const Source& source);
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
    const bool software_;
    bool plain_ = false;
    QuadProjection projection_{nullptr, Letterbox({1, 1}, 1, 1)};
    // The drawn-last subtrees of the frame (DrawOrder).
    std::vector<const Transform*> laterPasses_;
    Source source_;
    std::vector<Step> steps_;
    std::vector<SDL_Vertex> fanVertices_;
    std::vector<DirtyRegion::Step> regionSteps_;
    std::vector<Prepared> prepared_;
    std::vector<SdlSpriteCache::Request> requests_;
    std::vector<size_t> requestSteps_;
    std::vector<SdlSpriteCache::Sprite> foundSprites_;
    std::vector<size_t> opaqueSteps_;
    Batch batch_;
    SDL_Texture* texture_ = nullptr;
    Vector2 texturePixels_;
    bool textureOpaque_ = false;
    // The product of area and texel coordinates above which triangles must be cut (0: never).
    double splitLimit_ = 0;
    // The kept frame (software renderer): its size, whether the window's picture was made anew
    // since the last frame, and what of it is out of date.
    int keptWidth_ = 0;
    int keptHeight_ = 0;
    std::atomic<bool> keptFrameLost_{true};
    DirtyRegion dirty_;
    std::unique_ptr<SdlSpriteCache> copies_;
    Counts counts_;
    int64_t frame_ = 0;
};

}  // namespace engine
