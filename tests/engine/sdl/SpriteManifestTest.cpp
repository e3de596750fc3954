/*
 * Checks the text form of a sprite manifest: each line holds a path, a width, a height and an
 * optional third number that reads as 0 when left out. Parsing is checked on good and bad lines,
 * then against the text that Format writes.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/SpriteManifest.h"

using engine::SpriteManifest;
using Entry = SpriteManifest::Entry;

namespace {

TEST(SpriteManifestTest, ParsesEntriesSkippingCommentsAndBlankLines) {
    const auto entries = SpriteManifest::Parse(
        "# header\n\nCards/0/hearts/hearts_Queen 190 271.25\r\n  UI/panel 340 190 24\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (Entry{"Cards/0/hearts/hearts_Queen", {190, 271.25f}, 0}));
    EXPECT_EQ(entries[1], (Entry{"UI/panel", {340, 190}, 24}));
}

TEST(SpriteManifestTest, MalformedLinesAreLoggedAndSkipped) {
    engine::LogCapture log;
    const auto entries = SpriteManifest::Parse(
        "UI/coin 64 64\n"
        "UI/broken 64\n"
        "UI/words wide tall\n"
        "UI/negative -4 10\n"
        "UI/extra 1 2 3 4\n"
        "UI/unit 1e1 20x\n"
        "UI/last 8 8\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].path, "UI/last");
    EXPECT_EQ(log.Count("SpriteManifest: line"), 5);
    EXPECT_TRUE(log.Contains("line 2"));
}

TEST(SpriteManifestTest, FormatReadsBackTheSameEntries) {
    const std::vector<Entry> entries{{"Table/felt", {1920, 1080}, 0},
                                     {"UI/button", {240, 90}, 30.5f}};
    EXPECT_EQ(SpriteManifest::Parse(SpriteManifest::Format(entries)), entries);
}

}  // namespace
