#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/MipImage.h"

using engine::MipImage;

namespace {

MipImage::Level Solid(int width, int height, uint32_t pixel) {
    return {width, height, std::vector<uint32_t>(static_cast<size_t>(width) * height, pixel)};
}

TEST(MipImageTest, PremultipliesStraightBytesAndGivesThemBack) {
    const std::vector<uint8_t> bytes = {200, 100, 50, 128, 10, 20, 30, 255, 255, 255, 255, 0};
    MipImage image = MipImage::FromRgba(bytes.data(), 3, 1, 12);
    const MipImage::Level& base = image.level(0);
    // 200 * 128 / 255 = 100.4, 100 * 128 / 255 = 50.2, 50 * 128 / 255 = 25.1
    EXPECT_EQ(base.At(0, 0), 0x80643219u);
    EXPECT_EQ(base.At(1, 0), 0xFF0A141Eu);
    // Fully transparent keeps no colour at all, so it cannot darken or tint an edge.
    EXPECT_EQ(base.At(2, 0), 0u);

    int width = 0;
    int height = 0;
    const std::vector<uint8_t> back = image.ToRgba(width, height);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(height, 1);
    ASSERT_EQ(back.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(back.begin() + 4, back.begin() + 8),
              (std::vector<uint8_t>{10, 20, 30, 255}));  // opaque: exact
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(back[c], bytes[c], 2) << c;
    EXPECT_EQ(back[3], 128);
}

TEST(MipImageTest, ReadsRowsByTheirPitch) {
    // Two pixels per row, padded to 12 bytes.
    const std::vector<uint8_t> bytes = {1, 2, 3, 255, 4, 5, 6, 255, 9, 9, 9, 9,
                                        7, 8, 9, 255, 1, 1, 1, 255, 9, 9, 9, 9};
    MipImage image = MipImage::FromRgba(bytes.data(), 2, 2, 12);
    EXPECT_EQ(image.level(0).At(0, 1), 0xFF070809u);
    EXPECT_EQ(image.level(0).At(1, 1), 0xFF010101u);
}

TEST(MipImageTest, HalvesByAveragingEachBlockAndRoundsOddSizesUp) {
    MipImage::Level level = Solid(3, 3, 0);
    // A 2 x 2 block of 0, 100, 200, 100 in every channel, then an odd column and row.
    const uint32_t grey[] = {0x00000000u, 0x64646464u, 0xC8C8C8C8u, 0x64646464u};
    level.pixels[0] = grey[0];
    level.pixels[1] = grey[1];
    level.pixels[3] = grey[2];
    level.pixels[4] = grey[3];
    level.pixels[2] = 0xFFFFFFFFu;
    level.pixels[5] = 0xFFFFFFFFu;
    const MipImage::Level half = MipImage::Halve(level);
    ASSERT_EQ(half.width, 2);
    ASSERT_EQ(half.height, 2);
    EXPECT_EQ(half.At(0, 0), 0x64646464u);
    // The last column averages with itself, not with nothing.
    EXPECT_EQ(half.At(1, 0), 0xFFFFFFFFu);
    EXPECT_EQ(half.At(1, 1), 0u);
}

TEST(MipImageTest, MakesLevelsOnceAndStopsAtOnePixel) {
    MipImage image(Solid(8, 2, 0xFF102030u));
    const MipImage::Level& first = image.level(1);
    EXPECT_EQ(first.width, 4);
    EXPECT_EQ(first.height, 1);
    const MipImage::Level& last = image.level(10);
    EXPECT_EQ(last.width, 1);
    EXPECT_EQ(last.height, 1);
    EXPECT_EQ(last.At(0, 0), 0xFF102030u);
    // Making more levels leaves the ones handed out in place.
    EXPECT_EQ(&image.level(1), &first);
    EXPECT_EQ(image.bytes(), (16u + 4 + 2 + 1) * 4);
}

TEST(MipImageTest, AReleasedBaseIsReadAgainWhenAskedFor) {
    int reads = 0;
    MipImage image(Solid(4, 4, 0xFF0000FFu), [&reads]() -> std::optional<MipImage::Level> {
        ++reads;
        return Solid(4, 4, 0xFF0000FFu);
    });
    image.level(1);
    EXPECT_TRUE(image.ReleaseBase());
    EXPECT_FALSE(image.ReleaseBase());  // already gone
    EXPECT_TRUE(image.baseReleased());
    EXPECT_EQ(image.bytes(), 2u * 2 * 4);  // only the half-size level is left
    EXPECT_EQ(image.width(), 4);
    EXPECT_EQ(image.level(1).width, 2);
    EXPECT_EQ(reads, 0);
    EXPECT_EQ(image.level(0).At(3, 3), 0xFF0000FFu);
    EXPECT_EQ(reads, 1);
    EXPECT_FALSE(image.baseReleased());

    // Smaller levels are made from the smallest one there is, without reading again; released
    // before any was made, the base is read again to make one.
    image.ReleaseBase();
    EXPECT_EQ(image.level(2).At(0, 0), 0xFF0000FFu);
    EXPECT_EQ(reads, 1);
    MipImage fresh(Solid(4, 4, 0xFF0000FFu), [&reads]() -> std::optional<MipImage::Level> {
        ++reads;
        return Solid(4, 4, 0xFF0000FFu);
    });
    ASSERT_TRUE(fresh.ReleaseBase());
    EXPECT_EQ(fresh.level(1).At(1, 1), 0xFF0000FFu);
    EXPECT_EQ(reads, 2);

    // Without a way to read it again, the base stays; when reading fails, the nearest level
    // left stands in, and with none left an empty one (which draws nothing).
    MipImage kept(Solid(4, 4, 0));
    kept.level(1);
    EXPECT_FALSE(kept.ReleaseBase());
    MipImage lost(Solid(4, 4, 0), [] { return std::optional<MipImage::Level>(); });
    lost.level(1);
    ASSERT_TRUE(lost.ReleaseBase());
    EXPECT_EQ(lost.level(0).width, 2);
    int width = 0;
    int height = 0;
    EXPECT_EQ(lost.ToRgba(width, height).size(), 2u * 2 * 4);
    EXPECT_EQ(width, 2);
    MipImage gone(Solid(4, 4, 0), [] { return std::optional<MipImage::Level>(); });
    ASSERT_TRUE(gone.ReleaseBase());
    EXPECT_EQ(gone.level(1).width, 0);
    EXPECT_EQ(gone.width(), 4);
}

TEST(MipImageTest, ChoosesTheLevelNearestToOnePixelPerPixel) {
    const MipImage image(Solid(64, 16, 0));
    const std::vector<std::pair<float, int>> cases = {{0.5f, 0}, {1, 0}, {1.4f, 0}, {1.5f, 1},
                                                      {2, 1},    {3, 2}, {4, 2},    {1000, 6}};
    for (const auto& [texelsPerPixel, level] : cases)
        EXPECT_EQ(image.LevelFor(texelsPerPixel), level) << texelsPerPixel;
}

}  // namespace
