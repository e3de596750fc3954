/*
 * Pins down the exact results of small helpers: running callbacks, enum names and flags, joining
 * lists, formatting numbers, sizes, times and dates, and replacing parts of vectors and colours.
 * Many tests are tables of inputs on both sides of a limit, so a shifted boundary or a changed
 * rounding shows up as one failing row. Fruit and Flags get their member names from the EnumNames
 * specialisations below, which the enum helpers read. The date helpers are given the current time
 * or day as an argument, so their results do not depend on the device's clock.
 */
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
#include "shell/ColorExtensions.h"
#include "shell/DateTimeExtentions.h"
#include "shell/EnumExtensions.h"
#include "shell/HexToColorConverter.h"
#include "shell/IEnumerableExtentions.h"
#include "shell/MiscExtensions.h"
#include "shell/NumericalExtentions.h"
#include "shell/RectExtensions.h"
#include "shell/StringExtensions.h"
#include "shell/TimeToString.h"
#include "shell/Vector2Extensions.h"
#include "shell/Vector3Extensions.h"

using namespace std::chrono;
using engine::Color;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

enum class Fruit { Apple, Banana, Cherry };

template <>
struct EnumNames<Fruit> {
    // Has no typeName, unlike the specialisation for Flags; the Fruit tests check the kind of
    // exception but not its message.
    static constexpr std::pair<Fruit, std::string_view> members[] = {
        {Fruit::Apple, "Apple"}, {Fruit::Banana, "Banana"}, {Fruit::Cherry, "Cherry"}};
};

// The values are single bits, so they can be combined. The 8-bit underlying type is what puts 256,
// 300 and -1 out of range in the tests below.
enum class Flags : uint8_t { None = 0, A = 1, B = 2, C = 4 };

template <>
struct EnumNames<Flags> {
    // Appears in the messages of the errors that Add and Remove throw.
    static constexpr std::string_view typeName = "Flags";
    static constexpr std::pair<Flags, std::string_view> members[] = {
        {Flags::None, "None"}, {Flags::A, "A"}, {Flags::B, "B"}, {Flags::C, "C"}};
};

// ---- Callbacks --------------------------------------------------------------------------------

TEST(ActionsManager, RunsSetCallbacksWithTheirArgumentsAndSkipsEmptyOnes) {
    std::vector<std::string> calls;
    // Calling an empty std::function throws std::bad_function_call, so RunAction has to check
    // before it calls.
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
    // The two empty callbacks leave no entry; 0.5 arrives as a float and is written as 5 after the
    // multiplication by ten.
    EXPECT_EQ(calls, (std::vector<std::string>{"2/5", "7:card", "ab"}));
}

TEST(ActionsManager, RunsAListOfSubscribersInOrderEvenWhenOneUnsubscribes) {
    std::vector<int> order;
    std::vector<std::function<void(int)>> subscribers;
    subscribers.push_back([&](int v) {
        order.push_back(v);
        // Clearing the list destroys the callbacks, including the one now running. The third must
        // still be called with 4 and add 40, so the run has to work on a copy of the list.
        subscribers.clear();  // unsubscribing everyone while the list runs
    });
    // An empty entry in the middle is skipped and does not end the run.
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

// ---- Enumerations -----------------------------------------------------------------------------

TEST(EnumExtensions, ToEnumReadsMemberNames) {
    // The arguments are the text, the default and whether to ignore case. The default is used for
    // an empty text alone: an unknown name throws, and so does a name with a trailing blank, which
    // is not trimmed.
    EXPECT_EQ(EnumExtensions::ToEnum("Banana", Fruit::Apple, false), Fruit::Banana);
    EXPECT_EQ(EnumExtensions::ToEnum("", Fruit::Cherry, false), Fruit::Cherry);
    EXPECT_EQ(EnumExtensions::ToEnum("cHeRrY", Fruit::Apple, true), Fruit::Cherry);
    EXPECT_THROW(EnumExtensions::ToEnum("cherry", Fruit::Apple, false), std::invalid_argument);
    EXPECT_THROW(EnumExtensions::ToEnum("Durian", Fruit::Apple, true), std::invalid_argument);
    EXPECT_THROW(EnumExtensions::ToEnum("Banana ", Fruit::Apple, true), std::invalid_argument);
}

TEST(EnumExtensions, FlagOperationsCombineIntegerValues) {
    const Flags ab = EnumExtensions::Add(Flags::A, Flags::B);
    EXPECT_EQ(static_cast<int>(ab), 3);
    EXPECT_TRUE(EnumExtensions::Has(ab, Flags::A));
    // None is 0 and asks for no bits, so every value has it.
    EXPECT_TRUE(EnumExtensions::Has(ab, Flags::None));
    EXPECT_FALSE(EnumExtensions::Has(ab, Flags::C));
    // 7 also needs the bit of C, and having some of the requested bits is not enough.
    EXPECT_FALSE(EnumExtensions::Has(ab, 7));
    // Is compares the whole value, where Has looks for the given bits within it.
    EXPECT_TRUE(EnumExtensions::Is(ab, 3));
    EXPECT_FALSE(EnumExtensions::Is(ab, Flags::A));
    EXPECT_EQ(EnumExtensions::Remove(ab, Flags::A), Flags::B);
    // Removing a flag that is not set changes nothing: the bit is cleared, not toggled, which
    // would turn 3 into 7.
    EXPECT_EQ(EnumExtensions::Remove(ab, Flags::C), ab);
    EXPECT_EQ(EnumExtensions::Add(Flags::None, 4), Flags::C);
}

TEST(EnumExtensions, ValuesTheEnumerationCannotHoldAreRefused) {
    // Cut down to 8 bits, 256 would become 0, which any value has. The range therefore has to be
    // checked before the conversion.
    EXPECT_FALSE(EnumExtensions::Has(Flags::A, 256));
    EXPECT_FALSE(EnumExtensions::Is(Flags::None, -1));
    // Questions about an impossible value are answered with false, but operations that would have
    // to produce a result from it throw.
    try {
        EnumExtensions::Add(Flags::A, 300);
        // Reached only if nothing was thrown.
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Could not append value from enumerated type 'Flags'.");
    }
    try {
        EnumExtensions::Remove(Flags::A, -1);
        FAIL() << "expected an error";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "Could not remove value from enumerated type 'Flags'.");
    }
}

TEST(IEnumerableExtentions, JoinPutsTheSeparatorBetweenItemTexts) {
    using Texts = std::vector<std::string>;
    struct Case {
        Texts items;
        std::string separator;
        std::string joined;
    };
    // Separators stand between items, so n items give n - 1 of them. Empty items keep their place:
    // two empty texts joined by a comma give a single comma.
    const Case cases[] = {
        {{}, "|", ""},
        {{"a"}, "|", "a"},
        {{"100", "merchant", "https://x"}, "|", "100|merchant|https://x"},
        {{"", ""}, ",", ","},
        {{"a", "", "c"}, "|", "a||c"},
        {{"a", "b"}, "", "ab"},
        {{"a", "b"}, ", ", "a, b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IEnumerableExtentions::Join(c.items, c.separator), c.joined);

    EXPECT_EQ(IEnumerableExtentions::Join(std::vector<int>{1, -2, 30}, "|"), "1|-2|30");
    // Floats appear in their short form, 0.1 rather than with trailing digits.
    EXPECT_EQ(IEnumerableExtentions::Join(std::vector<float>{1.5f, 0.1f}, "|"), "1.5|0.1");
    // A missing item counts as an empty text and still gets its separator, both for an empty
    // optional here and for a null pointer below.
    std::vector<std::optional<std::string>> sparse = {"x", std::nullopt, "z"};
    EXPECT_EQ(IEnumerableExtentions::Join(sparse, "|"), "x||z");
    EXPECT_EQ(IEnumerableExtentions::Join({"a", "b"}, "|"), "a|b");
    // std::vector<bool> hands out proxy objects instead of bool references, so Join must cope with
    // those as well. The words are capitalised.
    EXPECT_EQ(IEnumerableExtentions::Join(std::vector<bool>{true, false}, ","), "True,False");
    std::vector<const char*> pointers = {"p", nullptr};
    EXPECT_EQ(IEnumerableExtentions::Join(pointers, "|"), "p|");
}

// ---- Numbers and texts ------------------------------------------------------------------------

TEST(MiscExtensions, ToFileSizeUnitsAndBoundaries) {
    constexpr int64_t KB = 1024;
    // Below 1 MB the division drops the remainder, so 1048575 bytes give 1023KB. From MB up the
    // result is rounded: 1.5 MB becomes 2MB. The unit is chosen before rounding, which is why one
    // byte less than 1 GB reads 1024MB and not 1GB.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0 bytes"},
        {1023, "1023 bytes"},
        {KB, "1KB"},
        {KB * KB - 1, "1023KB"},  // whole division, not rounded
        {KB * KB, "1MB"},
        {KB * KB * 3 / 2, "2MB"},  // rounded from MB up
        {KB * KB * KB - 1, "1024MB"},
        {KB * KB * KB, "1GB"},
        {KB * KB * KB * KB * 5, "5TB"},
        {KB * KB * KB * KB * KB, "1PB"},
        {KB * KB * KB * KB * KB * KB - 1, "1024PB"},
        {KB * KB * KB * KB * KB * KB, "1EB"},
        {std::numeric_limits<int64_t>::max(), "8EB"},
    };
    for (const auto& [size, text] : cases)
        EXPECT_EQ(MiscExtensions::ToFileSize(size), text) << size;
}

TEST(StringExtensions, ThousandsAreGroupedWithASpace) {
    // The sign does not count as a digit, so -999 gets no space. The smallest 64-bit number has no
    // positive counterpart in its type, so simply negating it would overflow.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1 000"},
        {123456, "123 456"},
        {1000000, "1 000 000"},
        {-1234, "-1 234"},
        {-999, "-999"},
        {std::numeric_limits<int64_t>::min(), "-9 223 372 036 854 775 808"},
    };
    for (const auto& [number, text] : cases)
        EXPECT_EQ(StringExtensions::ConvertToThousandsFormat(number), text);
    EXPECT_EQ(StringExtensions::ConvertToThousandsFormat(200), "200");
    // A half is rounded away from zero, 1234.5 to 1235, and a small negative number that rounds to
    // zero shows no minus sign.
    EXPECT_EQ(StringExtensions::ConvertToThousandsFormat(1234.5), "1 235");
    EXPECT_EQ(StringExtensions::ConvertToThousandsFormat(-0.4), "0");
    // Does not fit in a signed 32-bit integer, so the unsigned value must be widened without
    // becoming negative.
    EXPECT_EQ(StringExtensions::ConvertToThousandsFormat(4294967295u), "4 294 967 295");
}

TEST(NumericalExtentions, LinearRemapIsNotClamped) {
    // The arguments are the value, the source range and the target range: 5 lies halfway through 0
    // to 10 and so gives 50. Values outside the source range run on past the target range.
    EXPECT_FLOAT_EQ(NumericalExtentions::LinearRemap(5, 0, 10, 0, 100), 50);
    EXPECT_FLOAT_EQ(NumericalExtentions::LinearRemap(15, 0, 10, 0, 100), 150);
    EXPECT_FLOAT_EQ(NumericalExtentions::LinearRemap(-5, 0, 10, 0, 100), -50);
    EXPECT_FLOAT_EQ(NumericalExtentions::LinearRemap(2, 0, 10, 1, 0), 0.8f);
    EXPECT_FLOAT_EQ(NumericalExtentions::LinearRemap(7, 5, 9, -1, 1), 0);
}

TEST(NumericalExtentions, WithRandomSignFollowsTheProbability) {
    // A fixed seed makes the count of negatives the same in each run.
    engine::Random::InitState(7);
    int negatives = 0;
    for (int i = 0; i < 1000; ++i) {
        // The second argument is the chance of a minus sign: 0 never gives one, and a value above
        // 1, such as 2, always does.
        EXPECT_EQ(NumericalExtentions::WithRandomSign(3.0f, 0.0f), 3.0f);
        EXPECT_EQ(NumericalExtentions::WithRandomSign(3, 2.0f), -3);
        if (NumericalExtentions::WithRandomSign(3.0f, 0.25f) < 0) ++negatives;
    }
    // A chance of 0.25 gives about 250 negatives in 1000 draws, with a standard deviation near 14,
    // so these bounds lie about five deviations away on either side.
    EXPECT_GT(negatives, 180);
    EXPECT_LT(negatives, 320);
}

TEST(RectExtensions, OverlappingAndTouchingRectanglesIntersect) {
    const Rect base{0, 0, 10, 10};
    EXPECT_TRUE(RectExtensions::Intersects(base, {5, 5, 10, 10}));
    EXPECT_TRUE(RectExtensions::Intersects(base, {2, 2, 1, 1}));      // inside
    EXPECT_TRUE(RectExtensions::Intersects(base, {10, 0, 5, 5}));     // touching edge
    EXPECT_TRUE(RectExtensions::Intersects(base, {10, 10, 5, 5}));    // touching corner
    // With its negative size this one covers 10 to 15 on both axes, and so touches the corner of
    // the base.
    EXPECT_TRUE(RectExtensions::Intersects(base, {15, 15, -5, -5}));  // negative size
    EXPECT_FALSE(RectExtensions::Intersects(base, {10.01f, 0, 5, 5}));
    // Reaches from -6 up to -0.1 and misses the lower edge by a tenth.
    EXPECT_FALSE(RectExtensions::Intersects(base, {0, -6, 10, 5.9f}));
}

TEST(ValueExtensions, ComponentsAreReplaced) {
    EXPECT_EQ(ColorExtensions::WithAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f),
              Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(Vector2Extensions::WithX({1, 2}, 9), Vector2(9, 2));
    EXPECT_EQ(Vector2Extensions::WithY({1, 2}, 9), Vector2(1, 9));
    const Vector3 v{1, 2, 3};
    EXPECT_EQ(Vector3Extensions::WithX(v, 9), Vector3(9, 2, 3));
    EXPECT_EQ(Vector3Extensions::WithY(v, 9), Vector3(1, 9, 3));
    EXPECT_EQ(Vector3Extensions::WithZ(v, 9), Vector3(1, 2, 9));
    // The two-component forms take their values in the order of the letters in the name: WithXZ(v,
    // 8, 9) sets x to 8 and z to 9 and keeps y.
    EXPECT_EQ(Vector3Extensions::WithXY(v, 8, 9), Vector3(8, 9, 3));
    EXPECT_EQ(Vector3Extensions::WithXZ(v, 8, 9), Vector3(8, 2, 9));
    EXPECT_EQ(Vector3Extensions::WithYZ(v, 8, 9), Vector3(1, 8, 9));
}

TEST(HexToColorConverter, ReadsAndWritesSixDigits) {
    const Color orange = HexToColorConverter::HexToColor("#FF8000");
    // Hex 80 is 128, and a channel is its byte divided by 255. Alpha is not part of the text and
    // comes out as 1.
    EXPECT_EQ(orange, Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(HexToColorConverter::HexToColor("ff8000"), orange);
    EXPECT_EQ(HexToColorConverter::ColorToHex(orange), "FF8000");
    // 0.5 * 255 = 127.5 is rounded up to 128, which is 80 in hex.
    EXPECT_EQ(HexToColorConverter::ColorToHex({0.5f, 0, 1, 0.2f}), "8000FF");  // alpha dropped
    // Below 0 gives 00 and above 1 gives FF; 0.999 * 255 = 254.7 rounds to FF.
    EXPECT_EQ(HexToColorConverter::ColorToHex({-1, 2, 0.999f, 1}), "00FFFF");  // clamped
    // Takes each byte value through both conversions, in red and, in reverse, in green. A
    // conversion that cut off instead of rounding could lose one on the way back.
    for (int byte = 0; byte < 256; ++byte) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "%02X%02X%02X", byte, 255 - byte, byte / 2);
        EXPECT_EQ(HexToColorConverter::ColorToHex(HexToColorConverter::HexToColor(hex)), hex);
    }
}

TEST(HexToColorConverter, AnythingButSixHexDigitsIsRefused) {
    // At most one leading # is allowed, followed by exactly six hex digits. 0xFF80 has the right
    // length, but x is not a digit, and a blank inside is refused as well.
    for (const char* bad :
         {"", "#", "FF80", "FF80001", "GG0000", "#FF 000", "##FF8000", "0xFF80", "FF8000#"})
        EXPECT_THROW(HexToColorConverter::HexToColor(bad), std::invalid_argument) << bad;
}

// ---- Times and dates --------------------------------------------------------------------------

TEST(TimeToString, ClockTextsAreFloored) {
    // Fractions are dropped, so 59.999 is still 00:59. Minutes are not carried into hours: 3600
    // seconds read 60:00. Negative times show as zero.
    const std::pair<double, const char*> ms[] = {{75.5, "01:15"},   {0, "00:00"},
                                                 {59.999, "00:59"}, {600, "10:00"},
                                                 {3600, "60:00"},   {-3, "00:00"}};
    for (const auto& [time, text] : ms) EXPECT_EQ(TimeToString::GetTimeStringMSFormat(time), text);
    // Hours are not carried into days: 90000 seconds are 25 hours. The day format drops what is
    // left below an hour, so 90061 seconds, one day and 3661 seconds, read 1d 1h.
    EXPECT_EQ(TimeToString::GetTimeStringHMSFormat(3661.9), "01:01:01");
    EXPECT_EQ(TimeToString::GetTimeStringHMSFormat(90000), "25:00:00");
    EXPECT_EQ(TimeToString::GetTimeStringDHFormat(90061), "1d 1h");
    EXPECT_EQ(TimeToString::GetTimeStringDHFormat(3 * 86400 + 23 * 3600 + 3599), "3d 23h");
}

TEST(TimeToString, LongTimeSwitchesToDaysAboveOneDay) {
    EXPECT_EQ(TimeToString::GetLongTimeString(86399.5), "23:59:59");
    // Exactly one day still uses the clock format; the day format begins one second later. 200000
    // seconds are two days and 27200 seconds, a little over seven hours.
    EXPECT_EQ(TimeToString::GetLongTimeString(86400), "24:00:00");
    EXPECT_EQ(TimeToString::GetLongTimeString(86401), "1d 0h");
    EXPECT_EQ(TimeToString::GetLongTimeString(200000), "2d 7h");
}

TEST(TimeToString, MonthNamesCountFromZero) {
    EXPECT_EQ(TimeToString::GetMonthName(0), "January");
    EXPECT_EQ(TimeToString::GetMonthName(8), "September");
    EXPECT_EQ(TimeToString::GetMonthName(11), "December");
    // Indexes outside 0 to 11 give an empty text instead of an error.
    EXPECT_EQ(TimeToString::GetMonthName(12), "");
    EXPECT_EQ(TimeToString::GetMonthName(-1), "");
}

TEST(DateTimeExtentions, ToReadableTimeAtEachBoundary) {
    const sys_seconds now = sys_days{2024y / March / 15} + 12h;
    // Each change of wording is tested on both sides. An hour is named from 45 minutes on. Months
    // are counted as 30 days, so 359 days are 11 months, and years as 365, so 729 days are one
    // year and 730 are two; from 360 days on the text already speaks of a year.
    const std::pair<seconds, const char*> cases[] = {
        {0s, "0 seconds ago"},
        {1s, "one second ago"},
        {2s, "2 seconds ago"},
        {59s, "59 seconds ago"},
        {60s, "a minute ago"},
        {119s, "a minute ago"},
        {120s, "2 minutes ago"},
        {44min + 59s, "44 minutes ago"},
        {45min, "an hour ago"},
        {89min + 59s, "an hour ago"},
        {90min, "1 hours ago"},
        {5h + 59min, "5 hours ago"},
        {23h + 59min + 59s, "23 hours ago"},
        {24h, "yesterday"},
        {47h + 59min, "yesterday"},
        {48h, "2 days ago"},
        {days{29} + 23h, "29 days ago"},
        {days{30}, "one month ago"},
        {days{59}, "one month ago"},
        {days{60}, "2 months ago"},
        {days{359}, "11 months ago"},
        {days{360}, "one year ago"},
        {days{729}, "one year ago"},
        {days{730}, "2 years ago"},
        {days{3650}, "10 years ago"},
        {-10s, "0 seconds ago"},  // a time ahead of now (clocks apart)
    };
    // The elapsed time is subtracted from a fixed noon, so the negative row yields a time ahead of
    // now, which reads as zero seconds.
    for (const auto& [elapsed, text] : cases)
        EXPECT_EQ(DateTimeExtentions::ToReadableTime(now - elapsed, now), text) << elapsed.count();
}

TEST(DateTimeExtentions, WeekendsAndTheNextWorkday) {
    const year_month_day friday = 2024y / March / 15;
    const year_month_day saturday = 2024y / March / 16;
    const year_month_day sunday = 2024y / March / 17;
    const year_month_day monday = 2024y / March / 18;
    EXPECT_TRUE(DateTimeExtentions::WorkingDay(friday));
    EXPECT_TRUE(DateTimeExtentions::IsWeekend(saturday));
    EXPECT_TRUE(DateTimeExtentions::IsWeekend(sunday));
    EXPECT_FALSE(DateTimeExtentions::WorkingDay(sunday));
    // A workday is returned unchanged; only weekend days move on to Monday.
    EXPECT_EQ(DateTimeExtentions::NextWorkday(friday), friday);
    EXPECT_EQ(DateTimeExtentions::NextWorkday(saturday), monday);
    EXPECT_EQ(DateTimeExtentions::NextWorkday(sunday), monday);
    // 30 December 2023 is a Saturday, so the step to Monday crosses both the month and the year.
    EXPECT_EQ(DateTimeExtentions::NextWorkday(2023y / December / 30), 2024y / January / 1);
}

TEST(DateTimeExtentions, AgeCountsABirthdayOnlyOnceItHasCome) {
    const year_month_day birth = 1990y / June / 15;
    // The years differ by 34, less one while the birthday is still to come.
    EXPECT_EQ(DateTimeExtentions::CalculateAge(birth, 2024y / June / 14), 33);
    EXPECT_EQ(DateTimeExtentions::CalculateAge(birth, 2024y / June / 15), 34);
    // The month decides before the day: 31 May is before 15 June although 31 is greater than 15,
    // and 1 December is after it although 1 is smaller.
    EXPECT_EQ(DateTimeExtentions::CalculateAge(birth, 2024y / May / 31), 33);
    EXPECT_EQ(DateTimeExtentions::CalculateAge(birth, 2024y / December / 1), 34);
    const year_month_day leapDay = 2000y / February / 29;
    // In a year without 29 February the birthday counts from 1 March, so the day before still
    // gives 23 - 1 = 22.
    EXPECT_EQ(DateTimeExtentions::CalculateAge(leapDay, 2023y / February / 28), 22);
    EXPECT_EQ(DateTimeExtentions::CalculateAge(leapDay, 2023y / March / 1), 23);
}

TEST(DateTimeExtentions, BetweenIncludesBothEnds) {
    const sys_days a = 2024y / March / 1, b = 2024y / March / 2, c = 2024y / March / 3;
    // The arguments are the day, the first day and the last day; a day equal to either end is
    // inside.
    EXPECT_TRUE(DateTimeExtentions::Between(a, a, c));
    EXPECT_TRUE(DateTimeExtentions::Between(b, a, c));
    EXPECT_TRUE(DateTimeExtentions::Between(c, a, c));
    EXPECT_FALSE(DateTimeExtentions::Between(c, a, b));
}
