/*
 * Checks which addresses the opener accepts, by feeding it a list of good ones and a list of bad
 * ones, then comparing its static record and the captured log with those lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/UrlOpener.h"

using engine::UrlOpener;

TEST(UrlOpener, RecordsPlainWebAddressesAndRefusesEverythingElse) {
    // The record is static and outlives a single test, so it is emptied before and after use.
    UrlOpener::ClearOpened();
    const std::vector<std::string> accepted = {"https://pay.example.com/page?order=12&x=%20",
                                               "http://example.com", "HTTPS://EXAMPLE.COM/"};
    const std::vector<std::string> refused = {"",
                                              "file:///etc/passwd",
                                              "javascript:alert(1)",
                                              "-https://example.com",
                                              "https://",
                                              "https://example.com/a b",
                                              "https://example.com/\nrm -rf",
                                              "ftp://example.com",
                                              "example.com"};
    engine::LogCapture log;
    for (const auto& url : accepted) EXPECT_TRUE(UrlOpener::OpenURL(url)) << url;
    for (const auto& url : refused) EXPECT_FALSE(UrlOpener::OpenURL(url)) << url;
    // The record keeps accepted addresses in call order and unaltered, so the upper-case one is
    // not rewritten.
    EXPECT_EQ(UrlOpener::Opened(), accepted);
    EXPECT_EQ(log.Count("UrlOpener: refused"), static_cast<int>(refused.size()));
    UrlOpener::ClearOpened();
    EXPECT_TRUE(UrlOpener::Opened().empty());
}
