#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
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


TEST(SpriteRasterTest, ARowOfRoundedStepsNeverSamplesPastTheLastRowOfAHalvedLevel) {
    // A card turned by a hair: the texel step down each row (-2.48 in 16.16 fixed point) is
    // rounded to -2, an error that over 41 pixels used to carry the last sample of a row onto
    // the row below the picture's last, past the end of the level's pixels.
    MipImage image = Solid(125, 71, 0xFFFFFFFFu);
    const Rect bottomHalf{0, 0, 0.6f, 0.5f};
    const Placement placement{{10.2516642f, 40.2902336f},
                              {37.9489555f, 0.00113470212f},
                              {-0.000850700308f, -28.4508057f}};
    const int level = SpriteRaster::LevelFor(image, bottomHalf, placement);
    ASSERT_EQ(level, 1);
    ASSERT_EQ(image.level(level).width, 63);
    ASSERT_EQ(image.level(level).height, 36);
    EXPECT_EQ(SpriteRaster::FastReadsOutsidePart(image, bottomHalf, placement, Edge::Transparent),
              0u);
    const auto raster =
        SpriteRaster::Draw(image, bottomHalf, placement, {}, Edge::Transparent);
    EXPECT_EQ(raster.At(raster.width / 2, raster.height / 2), 0xFFFFFFFFu);
}

// A random picture part of a random image, placed turned, scaled and mirrored at random.
struct RandomCase {
    int width = 0;
    int height = 0;
    Rect part;
    Placement placement;
    Edge edge = Edge::Clamp;

    std::string Describe() const {
        std::ostringstream text;
        text.precision(9);
        text << width << "x" << height << " part (" << part.x << ", " << part.y << ", "
             << part.width << ", " << part.height << ") origin (" << placement.origin.x << ", "
             << placement.origin.y << ") across (" << placement.across.x << ", "
             << placement.across.y << ") up (" << placement.up.x << ", " << placement.up.y
             << ") " << (edge == Edge::Clamp ? "clamp" : "transparent");
        return text.str();
    }
};

RandomCase MakeRandomCase(std::mt19937& random) {
    const auto uniform = [&random](double low, double high) {
        return static_cast<float>(std::uniform_real_distribution<double>(low, high)(random));
    };
    const auto whole = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    RandomCase c;
    c.width = whole(1, 130);
    c.height = whole(1, 130);
    c.edge = random() % 2 == 0 ? Edge::Clamp : Edge::Transparent;
    float degrees = 0;
    float across = 0;
    float up = 0;
    if (random() % 2 == 0) {
        // The worst case for fixed-point steps: a part on whole texels, drawn at one, two or
        // half a pixel per texel, its samples within a hair of texel edges and turned by a
        // hair, so each row creeps towards an edge by less than a unit per pixel.
        const int x0 = whole(0, c.width - 1);
        const int x1 = whole(x0 + 1, c.width);
        const int y0 = whole(0, c.height - 1);
        const int y1 = whole(y0 + 1, c.height);
        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        c.part = {x0 / w, 1 - y1 / h, (x1 - x0) / w, (y1 - y0) / h};
        const float scale = std::array{1.0f, 2.0f, 0.5f}[random() % 3];
        across = static_cast<float>(x1 - x0) * scale;
        up = static_cast<float>(y1 - y0) * scale;
        degrees = uniform(-0.003, 0.003);
        c.placement.origin = {static_cast<float>(whole(-40, 120)) / 2 + uniform(-2e-5, 2e-5),
                              static_cast<float>(whole(0, 160)) / 2 + uniform(-2e-5, 2e-5)};
    } else {
        // Any part at any place, turned a little as a fanned hand or a tilted discard, or at
        // any angle.
        const float partWidth = uniform(0.05, 1);
        const float partHeight = uniform(0.05, 1);
        c.part = {uniform(0, 1 - partWidth), uniform(0, 1 - partHeight), partWidth, partHeight};
        degrees = random() % 2 == 0 ? uniform(-180, 180) : uniform(-3, 3);
        across = uniform(2, 80);
        up = across * uniform(0.5, 2);
        c.placement.origin = {uniform(-20, 60), uniform(0, 80)};
    }
    if (random() % 8 == 0) up = -up;  // mirrored
    const float radians = degrees * 3.14159265f / 180;
    c.placement.across = Vector2{std::cos(radians), -std::sin(radians)} * across;
    c.placement.up = Vector2{-std::sin(radians), -std::cos(radians)} * up;
    return c;
}

TEST(SpriteRasterTest, RandomPlacementsReadOnlyInsideTheirPart) {
    std::mt19937 random(20261225);
    for (int trial = 0; trial < 3000; ++trial) {
        const RandomCase c = MakeRandomCase(random);
        MipImage image = Solid(c.width, c.height, 0xFF8040C0u);
        ASSERT_EQ(SpriteRaster::FastReadsOutsidePart(image, c.part, c.placement, c.edge), 0u)
            << "trial " << trial << ": " << c.Describe();
        // Drawn for real too, so that a sanitizer sees every read of the level.
        const auto raster = SpriteRaster::Draw(image, c.part, c.placement, {}, c.edge);
        ASSERT_EQ(raster.pixels.size(), static_cast<size_t>(std::max(0, raster.width)) *
                                            static_cast<size_t>(std::max(0, raster.height)));
    }
}

}  // namespace
