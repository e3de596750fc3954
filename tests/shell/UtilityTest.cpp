#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ActionsManager.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "shell/HexToColorConverter.h"
#include "shell/TimeToString.h"

using namespace std::chrono;
using engine::Color;

// ---- Callbacks --------------------------------------------------------------------------------

TEST(ActionsManager, RunsSetCallbacksWithTheirArgumentsAndSkipsEmptyOnes) {
    std::vector<std::string> calls;
    std::function<void()> none;
    std::function<void(int, float)> pair = [&](int i, float f) {
        calls.push_back(std::to_string(i) + "/" + std::to_string(static_cast<int>(f * 10)));
    };
    std::function<void(int, engine::GameObject*)> withObject = [&](int i, engine::GameObject* o) {
        calls.push_back(std::to_string(i) + ":" + (o ? o->name() : "none"));
    };
    std::function<void(std::string, std::string)> twoOfOne = [&](std::string a, std::string b) {
        calls.push_back(a + b);
    };
    std::function<void(int)> emptyWithArgument;

    engine::ActionsManager::RunAction(none);
    engine::ActionsManager::RunAction(emptyWithArgument, 3);
    engine::ActionsManager::RunAction(pair, 2, 0.5f);
    engine::Scene scene;
    engine::ActionsManager::RunAction(withObject, 7, scene.CreateGameObject("card"));
    engine::ActionsManager::RunAction(twoOfOne, std::string("a"), std::string("b"));
    EXPECT_EQ(calls, (std::vector<std::string>{"2/5", "7:card", "ab"}));
}

TEST(ActionsManager, RunsAListOfSubscribersInOrderEvenWhenOneUnsubscribes) {
    std::vector<int> order;
    std::vector<std::function<void(int)>> subscribers;
    subscribers.push_back([&](int v) {
        order.push_back(v);
        subscribers.clear();  // unsubscribing everyone while the list runs
    });
    subscribers.push_back({});
    subscribers.push_back([&](int v) { order.push_back(v * 10); });
    engine::ActionsManager::RunAction(subscribers, 4);
    EXPECT_EQ(order, (std::vector<int>{4, 40}));

    engine::CallbackList<int> list;
    engine::ActionsManager::RunAction(list, 1);  // empty: nothing
    list += [&](int v) { order.push_back(v + 1); };
    engine::ActionsManager::RunAction(list, 1);
    EXPECT_EQ(order, (std::vector<int>{4, 40, 2}));
}

// ---- Numbers and texts ------------------------------------------------------------------------

TEST(HexToColorConverter, ReadsAndWritesSixDigits) {
    const Color orange = HexToColorConverter::HexToColor("#FF8000");
    EXPECT_EQ(orange, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(HexToColorConverter::HexToColor("ff8000"), orange);
    EXPECT_EQ(HexToColorConverter::ColorToHex(orange), "FF8000");
    EXPECT_EQ(HexToColorConverter::ColorToHex({0.5f, 0, 1, 0.2f}), "8000FF");  // alpha dropped
    EXPECT_EQ(HexToColorConverter::ColorToHex({-1, 2, 0.999f, 1}), "00FFFF");  // clamped
    for (int byte = 0; byte < 256; ++byte) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte, 255 - byte, byte / 2);
        EXPECT_EQ(HexToColorConverter::ColorToHex(HexToColorConverter::HexToColor(hex)), hex);
    }
}

TEST(HexToColorConverter, AnythingButSixHexDigitsIsRefused) {
    for (const char* bad :
         {"", "#", "FF80", "FF80001", "GG0000", "#FF 000", "##FF8000", "0xFF80", "FF8000#"})
        EXPECT_THROW(HexToColorConverter::HexToColor(bad), std::invalid_argument) << bad;
}

// ---- Times and dates --------------------------------------------------------------------------

TEST(TimeToString, ClockTextsAreFloored) {
    const std::pair<double, const char*> ms[] = {{75.5, "01:15"},   {0, "00:00"},
                                                 {59.999, "00:59"}, {600, "10:00"},
                                                 {3600, "60:00"},   {-3, "00:00"}};
    for (const auto& [time, text] : ms) EXPECT_EQ(TimeToString::GetTimeStringMSFormat(time), text);
    EXPECT_EQ(TimeToString::GetTimeStringHMSFormat(3661.9), "01:01:01");
    EXPECT_EQ(TimeToString::GetTimeStringHMSFormat(90000), "25:00:00");
    EXPECT_EQ(TimeToString::GetTimeStringDHFormat(90061), "1d 1h");
    EXPECT_EQ(TimeToString::GetTimeStringDHFormat(3 * 86400 + 23 * 3600 + 3599), "3d 23h");
}

TEST(TimeToString, LongTimeSwitchesToDaysAboveOneDay) {
    EXPECT_EQ(TimeToString::GetLongTimeString(86399.5), "23:59:59");
    EXPECT_EQ(TimeToString::GetLongTimeString(86400), "24:00:00");
    EXPECT_EQ(TimeToString::GetLongTimeString(86401), "1d 0h");
    EXPECT_EQ(TimeToString::GetLongTimeString(200000), "2d 7h");
}

TEST(TimeToString, MonthNamesCountFromZero) {
    EXPECT_EQ(TimeToString::GetMonthName(0), "January");
    EXPECT_EQ(TimeToString::GetMonthName(8), "September");
    EXPECT_EQ(TimeToString::GetMonthName(11), "December");
    EXPECT_EQ(TimeToString::GetMonthName(12), "");
    EXPECT_EQ(TimeToString::GetMonthName(-1), "");
}
