#include "engine/WindowOptions.h"

#include <charconv>
#include <system_error>

namespace engine {

namespace {

template <typename Number>
bool ParseNumber(const std::string& text, Number& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && !text.empty();
}

bool ParseSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) &&
           width > 0 && height > 0;
}

}  // namespace

bool WindowOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) return nullptr;
            return &args[++i];
        };
        auto fail = [&](const std::string& why) {
            error = flag + ": " + why;
            return false;
        };
        if (flag == "--fullscreen") {
            fullscreen = true;
        } else if (flag == "--no-vsync") {
            vsync = false;
        } else if (flag == "--stats") {
            stats = true;
        } else if (flag == "--screenshot" || flag == "--assets") {
            const std::string* v = value();
            if (!v || v->empty()) return fail("needs a path");
            (flag == "--screenshot" ? screenshotPath : assetDir) = *v;
        } else if (flag == "--at" || flag == "--quit-after" || flag == "--fps") {
            const std::string* v = value();
            double number = 0;
            if (!v || !ParseNumber(*v, number)) return fail("needs a number of seconds or frames");
            if (flag == "--fps" ? number <= 0 : number < 0) return fail("out of range: " + *v);
            (flag == "--at" ? screenshotAt : flag == "--fps" ? fps : quitAfter) = number;
        } else if (flag == "--seed") {
            const std::string* v = value();
            int32_t number = 0;
            if (!v || !ParseNumber(*v, number)) return fail("needs a 32-bit whole number");
            seed = number;
        } else if (flag == "--size") {
            const std::string* v = value();
            if (!v || !ParseSize(*v, width, height))
                return fail("needs WIDTHxHEIGHT, for example 1280x720");
        } else {
            error = "unknown option " + flag;
            return false;
        }
    }
    return true;
}

bool WindowOptions::Parse(int argc, char** argv, std::string& error) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args, error);
}

}  // namespace engine
