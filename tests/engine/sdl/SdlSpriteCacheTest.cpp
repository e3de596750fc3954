// The prepared copies of the software renderer, drawn with SDL's software renderer into a
// plain surface (no window, no display).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/MipImage.h"
#include "engine/QuadProjection.h"
#include "engine/sdl/SdlSpriteCache.h"

namespace engine {
namespace {

constexpr int kSide = 128;

// An upright rectangle of `width` x `height` window pixels with its lower left corner at
// (x, y + height), as the renderer's projection gives one.
ScreenQuad Placed(float x, float y, float width, float height) {
    return {{{x, y + height}, {x, y}, {x + width, y}, {x + width, y + height}}};
}

class SdlSpriteCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        // A picture with colour and soft, partly transparent edges: every channel is tinted.
        std::vector<uint8_t> rgba(48 * 32 * 4);
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 48; ++x) {
                uint8_t* p = &rgba[static_cast<size_t>(y * 48 + x) * 4];
                p[0] = static_cast<uint8_t>(x * 5);
                p[1] = static_cast<uint8_t>(y * 7);
                p[2] = 200;
                p[3] = static_cast<uint8_t>(x < 4 || y < 4 ? 90 : 255);
            }
        }
        image_ = std::make_unique<MipImage>(MipImage::FromRgba(rgba.data(), 48, 32, 48 * 4));
    }

    void TearDown() override {
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }

    SdlSpriteCache::Request Request(ScreenQuad quad, SDL_Color color) const {
        return {image_.get(), 7, {0, 0, 1, 1}, quad, color, SpriteRaster::Edge::Transparent};
    }

    // The surface's pixels after copying `sprite` onto black.
    std::vector<uint32_t> Drawn(const SdlSpriteCache::Sprite& sprite) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        EXPECT_EQ(SDL_RenderCopy(renderer_, sprite.texture, &sprite.source, &sprite.rect), 0)
            << SDL_GetError();
        SDL_RenderFlush(renderer_);
        const auto* pixels = static_cast<const uint32_t*>(surface_->pixels);
        return {pixels, pixels + kSide * kSide};
    }

    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<MipImage> image_;
};

TEST_F(SdlSpriteCacheTest, TintedCopiesMadeTogetherAreThoseMadeAlone) {
    // With no untinted copy asked for, one of the tints is made in the picture's own pixels:
    // the others must still be tinted from the untinted ones.
    const ScreenQuad quad = Placed(10.25f, 12.5f, 70, 45);
    const SDL_Color tints[] = {{255, 120, 40, 255}, {0, 0, 0, 110}, {90, 200, 255, 180}};
    SdlSpriteCache together(renderer_, 1 << 20);
    std::vector<SdlSpriteCache::Sprite> made;
    together.GetAll({Request(quad, tints[0]), Request(quad, tints[1]), Request(quad, tints[2])},
                    made);
    ASSERT_EQ(made.size(), 3u);
    EXPECT_EQ(together.made(), 1) << "the three tints are not made from one filtering";
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(made[i].texture, nullptr);
        SdlSpriteCache alone(renderer_, 1 << 20);
        std::vector<SdlSpriteCache::Sprite> single;
        alone.GetAll({Request(quad, tints[i])}, single);
        ASSERT_NE(single[0].texture, nullptr);
        EXPECT_EQ(Drawn(made[i]), Drawn(single[0]));
    }
}

TEST_F(SdlSpriteCacheTest, AFrameAskingMoreThanTheBudgetDrawsAllAndKeepsTheBudgetAfter) {
    // Copies of 50 x 40 pixels (48 x 48 textures, 9 KiB): a budget of three.
    constexpr size_t kBudget = 3 * 48 * 48 * 4;
    SdlSpriteCache cache(renderer_, kBudget);
    std::vector<SdlSpriteCache::Request> requests;
    for (int i = 0; i < 10; ++i)
        requests.push_back(Request(Placed(5.0f + 0.125f * static_cast<float>(i), 5, 50, 40),
                                   {255, 255, 255, 255}));
    std::vector<SdlSpriteCache::Sprite> sprites;
    cache.GetAll(requests, sprites);
    ASSERT_EQ(sprites.size(), requests.size());
    const std::vector<uint32_t> first = Drawn(sprites[0]);
    for (size_t i = 0; i < sprites.size(); ++i) {
        SCOPED_TRACE(i);
        // Those pushed out by later ones are still this frame's to draw.
        ASSERT_NE(sprites[i].texture, nullptr);
        EXPECT_NE(Drawn(sprites[i]), std::vector<uint32_t>(kSide * kSide, 0xFF000000u));
    }
    EXPECT_EQ(Drawn(sprites[0]), first);

    // The next frame asks for other pictures: what the last one drew is let go or kept spare,
    // within the budget and the spares' share of it.
    std::vector<SdlSpriteCache::Sprite> next;
    cache.GetAll({Request(Placed(60, 60, 50, 40), {255, 255, 255, 255})}, next);
    ASSERT_NE(next[0].texture, nullptr);
    EXPECT_LE(cache.bytes(), kBudget + kBudget / SdlSpriteCache::kSpareShare);
}

}  // namespace
}  // namespace engine
