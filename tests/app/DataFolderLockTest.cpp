// One data folder, one game: the second taker of a folder's lock is told so; the lock goes with
// its holder.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/DataFolderLock.h"
#include "tests/services/TempFolder.h"

TEST(DataFolderLockTest, ASecondGameOnTheSameFolderIsToldSoUntilTheFirstEnds) {
    TempFolder data;
    const auto folder = data.path() / "gin-rummy";
    std::optional<DataFolderLock> first;
    first.emplace();
    ASSERT_EQ(first->Take(folder), std::nullopt);
    DataFolderLock second;
    const std::optional<std::string> refused = second.Take(folder);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused,
              "another game is running on the data folder " + folder.string() + "; close it first");
    TempFolder other;
    EXPECT_EQ(DataFolderLock().Take(other.path()), std::nullopt) << "another folder is free";
    first.reset();
    EXPECT_EQ(second.Take(folder), std::nullopt) << "the lock went with the first game";
}
