#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/MipImage.h"
#include "engine/SpriteRaster.h"

namespace SpriteRaster = engine::SpriteRaster;
using engine::MipImage;
using engine::Rect;
using engine::Vector2;
using SpriteRaster::Edge;
using SpriteRaster::Placement;
using SpriteRaster::Tint;

namespace {

const Rect kWhole{0, 0, 1, 1};

// Opaque pixels numbered row by row from the top: red = column, green = row.
MipImage Numbered(int width, int height) {
    MipImage::Level level{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            level.pixels.push_back(0xFF000000u | static_cast<uint32_t>(x * 40) << 16 |
                                   static_cast<uint32_t>(y * 40) << 8);
    return MipImage(std::move(level));
}

MipImage Solid(int width, int height, uint32_t pixel) {
    return MipImage(
        {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, pixel)});
}

// A picture of `width` x `height` window pixels whose top-left corner is at (x, y).
Placement Straight(float x, float y, float width, float height) {
    return {{x, y + height}, {width, 0}, {0, -height}};
}

uint32_t Alpha(uint32_t pixel) {
    return pixel >> 24;
}

TEST(SpriteRasterTest, AStraightPlacementAtPictureSizeCopiesThePixels) {
    MipImage image = Numbered(4, 3);
    const auto raster = SpriteRaster::Draw(image, kWhole, Straight(10, 20, 4, 3), {}, Edge::Clamp);
    ASSERT_EQ(raster.x, 10);
    ASSERT_EQ(raster.y, 20);
    ASSERT_EQ(raster.width, 4);
    ASSERT_EQ(raster.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(raster.At(x, y), image.level(0).At(x, y));
}

TEST(SpriteRasterTest, MirrorsAndQuarterTurnsMoveThePixelsAccordingly) {
    MipImage image = Numbered(4, 3);
    const MipImage::Level& source = image.level(0);
    // Mirrored left to right: the lower-left corner of the picture is on the right.
    const auto mirrored =
        SpriteRaster::Draw(image, kWhole, {{4, 3}, {-4, 0}, {0, -3}}, {}, Edge::Clamp);
    ASSERT_EQ(mirrored.width, 4);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(mirrored.At(x, 0), source.At(3 - x, 0));

    // A quarter turn anticlockwise on screen: the picture's bottom edge runs up the right side.
    const auto turned =
        SpriteRaster::Draw(image, kWhole, {{0, 4}, {0, -4}, {-3, 0}}, {}, Edge::Clamp);
    ASSERT_EQ(turned.x, -3);
    ASSERT_EQ(turned.width, 3);
    ASSERT_EQ(turned.height, 4);
    // The picture's top-left pixel ends at the bottom left, its top-right at the top left.
    EXPECT_EQ(turned.At(0, 3), source.At(0, 0));
    EXPECT_EQ(turned.At(0, 0), source.At(3, 0));
    EXPECT_EQ(turned.At(2, 3), source.At(0, 2));
}

TEST(SpriteRasterTest, ShrinkingAveragesInsteadOfSkippingPixels) {
    // A one-pixel checkerboard of black and white, drawn at half size.
    MipImage::Level level{8, 8, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) level.pixels.push_back((x + y) % 2 ? 0xFFFFFFFFu : 0xFF000000u);
    MipImage image(std::move(level));
    const auto raster = SpriteRaster::Draw(image, kWhole, Straight(0, 0, 4, 4), {}, Edge::Clamp);
    ASSERT_EQ(raster.width, 4);
    for (uint32_t pixel : raster.pixels) {
        EXPECT_EQ(Alpha(pixel), 255u);
        EXPECT_NEAR(static_cast<int>(pixel >> 16 & 0xFF), 128, 1);
    }
}

TEST(SpriteRasterTest, TintMultipliesColourAndAlphaAndGivesStraightColour) {
    MipImage image = Solid(2, 2, 0xFFFFFFFFu);
    const auto raster =
        SpriteRaster::Draw(image, kWhole, Straight(0, 0, 2, 2), Tint{255, 0, 51, 128}, Edge::Clamp);
    for (uint32_t pixel : raster.pixels) EXPECT_EQ(pixel, 0x80FF0033u);

    // A half-transparent grey is handed back as straight grey, not darkened by its alpha.
    MipImage faint = Solid(2, 2, 0x80404040u);
    const auto shown = SpriteRaster::Draw(faint, kWhole, Straight(0, 0, 2, 2), {}, Edge::Clamp);
    EXPECT_EQ(shown.At(0, 0), 0x80808080u);
}

TEST(SpriteRasterTest, ATurnedPictureFadesAtItsEdgesWithoutADarkFringe) {
    MipImage image = Solid(20, 20, 0xFFFFFFFFu);
    // Turned by 30 degrees, centred on (50, 50).
    const float c = std::cos(0.5235988f) * 20;
    const float s = std::sin(0.5235988f) * 20;
    const Vector2 across{c, -s};
    const Vector2 up{-s, -c};
    const Vector2 origin = Vector2{50, 50} - across * 0.5f - up * 0.5f;
    const auto raster =
        SpriteRaster::Draw(image, kWhole, {origin, across, up}, {}, Edge::Transparent);
    ASSERT_FALSE(raster.empty());
    const auto at = [&](int x, int y) { return raster.At(x - raster.x, y - raster.y); };
    EXPECT_EQ(at(50, 50), 0xFFFFFFFFu);
    EXPECT_EQ(at(raster.x, raster.y), 0u);  // a bounding corner lies outside the picture
    int partial = 0;
    for (uint32_t pixel : raster.pixels) {
        if (Alpha(pixel) == 0 || Alpha(pixel) == 255) continue;
        ++partial;
        EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);  // only the alpha fades
    }
    // The outline is about 80 pixels long; most of it is a blend, not a step.
    EXPECT_GT(partial, 50);
    // Its area stays that of the picture.
    double coverage = 0;
    for (uint32_t pixel : raster.pixels) coverage += Alpha(pixel) / 255.0;
    EXPECT_NEAR(coverage, 400, 12);
}

TEST(SpriteRasterTest, TintingAfterwardsMatchesDrawingTinted) {
    // A numbered picture turned by 20 degrees: opaque inside, fading at the edges.
    MipImage image = Numbered(6, 5);
    const float c = std::cos(0.349f) * 6;
    const float s = std::sin(0.349f) * 6;
    const Placement placement{{10.3f, 20.6f}, {c, -s}, {-s * 5 / 6, -c * 5 / 6}};
    const Tint shadow{0, 0, 0, 90};
    const Tint faded{128, 128, 200, 255};
    const auto plain = SpriteRaster::Draw(image, kWhole, placement, {}, Edge::Transparent);
    for (Tint tint : {shadow, faded}) {
        const auto direct = SpriteRaster::Draw(image, kWhole, placement, tint, Edge::Transparent);
        const auto after = SpriteRaster::Tinted(plain, tint);
        ASSERT_EQ(after.width, direct.width);
        ASSERT_EQ(after.height, direct.height);
        EXPECT_EQ(after.x, direct.x);
        for (size_t i = 0; i < direct.pixels.size(); ++i)
            for (int shift = 0; shift < 32; shift += 8)
                ASSERT_NEAR(static_cast<int>(after.pixels[i] >> shift & 0xFF),
                            static_cast<int>(direct.pixels[i] >> shift & 0xFF), 1)
                    << "pixel " << i << " shift " << shift;
    }
}

TEST(SpriteRasterTest, DrawsOnlyThePicturePart) {
    MipImage image = Numbered(4, 2);
    // The right half, and the upper row: v runs up from the bottom.
    const auto right =
        SpriteRaster::Draw(image, {0.5f, 0, 0.5f, 1}, Straight(0, 0, 2, 2), {}, Edge::Clamp);
    EXPECT_EQ(right.At(0, 0), image.level(0).At(2, 0));
    EXPECT_EQ(right.At(1, 1), image.level(0).At(3, 1));
    const auto top =
        SpriteRaster::Draw(image, {0, 0.5f, 1, 0.5f}, Straight(0, 0, 4, 1), {}, Edge::Clamp);
    for (int x = 0; x < 4; ++x) EXPECT_EQ(top.At(x, 0), image.level(0).At(x, 0));
}

TEST(SpriteRasterTest, ThinAndTinyPicturesStayInsideTheirRaster) {
    // One texel wide or high: no sample has all four texels inside, at any turn or scale.
    for (auto [width, height] : {std::pair{1, 1}, std::pair{1, 6}, std::pair{6, 1}}) {
        for (float degrees : {0.0f, 7.0f, 30.0f, 90.0f, 135.0f}) {
            for (float scale : {0.3f, 1.0f, 12.0f}) {
                MipImage image = Solid(width, height, 0xFFFFFFFFu);
                const float radians = degrees * 3.14159265f / 180;
                const Vector2 across =
                    Vector2{std::cos(radians), -std::sin(radians)} * (width * scale);
                const Vector2 up =
                    Vector2{-std::sin(radians), -std::cos(radians)} * (height * scale);
                for (Edge edge : {Edge::Clamp, Edge::Transparent}) {
                    const auto raster =
                        SpriteRaster::Draw(image, kWhole, {{40.3f, 50.7f}, across, up}, {}, edge);
                    ASSERT_EQ(raster.pixels.size(),
                              static_cast<size_t>(std::max(0, raster.width)) *
                                  static_cast<size_t>(std::max(0, raster.height)));
                    // (Below a pixel a picture shows as a faint dot of about a pixel.)
                    if (edge == Edge::Transparent && scale >= 1 && !raster.empty()) {
                        double coverage = 0;
                        for (uint32_t pixel : raster.pixels) coverage += Alpha(pixel) / 255.0;
                        // The filter spreads the picture, it neither loses nor makes much of it.
                        const double area = width * height * scale * scale;
                        EXPECT_NEAR(coverage, area, 0.5 + area * 0.35)
                            << width << "x" << height << " at " << degrees << " x" << scale;
                    }
                }
            }
        }
    }
}

TEST(SpriteRasterTest, APlacementSeenEdgeOnDrawsNothing) {
    MipImage image = Numbered(4, 4);
    EXPECT_TRUE(
        SpriteRaster::Draw(image, kWhole, {{5, 5}, {10, 0}, {20, 0}}, {}, Edge::Clamp).empty());
    EXPECT_TRUE(
        SpriteRaster::Draw(image, {0, 0, 0, 1}, Straight(0, 0, 4, 4), {}, Edge::Clamp).empty());
}

TEST(SpriteRasterTest, StraightBoundsLandWhereAStraightCopyLands) {
    int x0, y0, x1, y1;
    // Start and size are each cut to whole pixels.
    SpriteRaster::Bounds(Straight(10.7f, 20.2f, 190.6f, 271.25f), Edge::Clamp, x0, y0, x1, y1);
    EXPECT_EQ(x0, 10);
    EXPECT_EQ(y0, 20);
    EXPECT_EQ(x1, 200);
    EXPECT_EQ(y1, 291);
    // A turned one takes every pixel it touches and one more for the fade.
    SpriteRaster::Bounds(Straight(10.7f, 20.2f, 5, 5), Edge::Transparent, x0, y0, x1, y1);
    EXPECT_EQ(x0, 9);
    EXPECT_EQ(y0, 19);
    EXPECT_EQ(x1, 17);
    EXPECT_EQ(y1, 27);
}

}  // namespace
