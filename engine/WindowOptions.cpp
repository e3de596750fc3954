/*
 * Turns the command line into the fields of WindowOptions, one flag at a time from left to right.
 * Each flag either sets a switch or takes the next argument as its value, which must pass a strict
 * parse and a range check before a number is stored. The first problem ends the walk with false
 * and a message in `error`; options read before it stay set. Flags that are not given leave their
 * fields alone, so the defaults in the struct hold.
 */
#include "engine/WindowOptions.h"

#include <charconv>
#include <cmath>
#include <set>
#include <system_error>
#include <type_traits>

#include "engine/LogQuote.h"

namespace engine {

namespace {

// A screenshot or a stop later than this much game time would keep an unattended run going for
// hours of wall time; beyond any window a display offers.
constexpr double kMaxScreenshotAt = 3600;
constexpr double kMaxQuitAfter = 86400;
constexpr int kMaxFps = 1000;
constexpr int kMaxWindowSide = 16384;

// Finite numbers only: "nan" and "inf" are no time nor frame rate.
template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if constexpr (std::is_floating_point_v<Number>) {
        if (!std::isfinite(value)) return false;
    }
    // The whole text must be used up: "60fps" stops at the "f" and is refused, as is a number too
    // large for the type.
    return error == std::errc() && stop == end && !text.empty();
}

bool ParseSize(const std::string& text, int& width, int& height) {
    // Splits at the first "x"; in "1280x720x2" the second part is "720x2", which ParseNumber
    // refuses for its tail.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    const auto side = [](int value) { return value > 0 && value <= kMaxWindowSide; };
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           side(width) && side(height);
}

}  // namespace

bool WindowOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    // A second value would silently win over the first: which one was meant is not known.
    std::set<std::string> given;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Moves `i` onto the value, so the loop's own step then passes it. Whatever follows is
        // taken, even another flag: "--assets --stats" names a folder "--stats". Null when the
        // flag comes last.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            return &args[++i];
        };
        auto fail = [&](const std::string& why) {
            error = flag + ": " + why;  // only known flags fail here
            return false;
        };
        auto got = [](const std::string* v) { return v ? ", got " + LogQuote(*v) : std::string(); };
        if (flag == "--fullscreen") {
            fullscreen = true;
        } else if (flag == "--no-vsync") {
            vsync = false;
        } else if (flag == "--stats") {
            stats = true;
        } else if (flag == "--screenshot" || flag == "--assets" || flag == "--frame-file") {
            const std::string* v = value();
            // An empty path is refused because screenshot() reads an empty screenshotPath as no
            // screenshot wanted.
            if (!v || v->empty()) return fail("needs a path");
            (flag == "--screenshot" ? screenshotPath
             : flag == "--assets"   ? assetDir
                                    : frameFile) = *v;
        } else if (flag == "--at" || flag == "--quit-after" || flag == "--fps") {
            const std::string* v = value();
            double number = 0;
            if (!v || !ParseNumber(*v, number))
                return fail("needs a number of seconds or frames" + got(v));
            if (flag == "--fps" && !(number > 0 && number <= kMaxFps))
                return fail("must be above 0 and at most " + std::to_string(kMaxFps) + got(v));
            const double longest = flag == "--at" ? kMaxScreenshotAt : kMaxQuitAfter;
            // Zero is allowed here, unlike for --fps: --quit-after 0 means run until the window is
            // closed.
            if (flag != "--fps" && !(number >= 0 && number <= longest))
                return fail("must be from 0 to " + std::to_string(static_cast<int>(longest)) +
                            " seconds" + got(v));
            (flag == "--at" ? screenshotAt : flag == "--fps" ? fps : quitAfter) = number;
        } else if (flag == "--seed") {
            const std::string* v = value();
            int32_t number = 0;
            // Negative seeds pass; 2147483648 does not fit and "1.5" leaves ".5" over, so both are
            // refused.
            if (!v || !ParseNumber(*v, number))
                return fail("needs a 32-bit whole number" + got(v));
            seed = number;
        } else if (flag == "--size") {
            const std::string* v = value();
            if (!v || !ParseSize(*v, width, height))
                return fail("needs WIDTHxHEIGHT from 1x1 to 16384x16384, for example 1280x720" +
                            got(v));
        } else {
            error = "unknown option " + LogQuote(flag);
            return false;
        }
        // Reached only by known flags whose value was accepted, so a bad second value is reported
        // as bad, not as a repeat.
        if (!given.insert(flag).second) return fail("given twice");
    }
    return true;
}

bool WindowOptions::Parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> args;
    // Starts at 1 to leave out the program name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

}  // namespace engine
