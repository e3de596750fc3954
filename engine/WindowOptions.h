#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// How the windowed game is started, from its command line:
//   --screenshot FILE   save the frame at --at seconds as a PNG, then quit
//   --at SECONDS        when to take it (game time since start, default 1)
//   --assets DIR        the generated asset folder
//   --size WxH          the window's size (default 1280x720)
//   --fullscreen        a borderless window over the desktop
//   --no-vsync          do not wait for the display; the frame cap alone paces frames
//   --fps N             the frame cap (default 60)
//   --quit-after SECONDS  quit after that much game time (unattended runs)
//   --stats             print frame time figures at exit
//   --seed S            the first game's seed (a 32-bit integer): its deals and refills, not
//                       the bots' choices or delays, which stay free draws
//   --frame-file FILE   after every frame, its number and the game time written to FILE
//                       (engine::FrameFile), for tests that wait for the game
struct WindowOptions {
    std::string title;  // given by the program
    // An environment variable that may name the asset folder (see SdlApp); none when empty.
    std::string assetDirVariable;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    double fps = 60;
    std::string assetDir;  // empty: found at start (see SdlApp)
    std::string screenshotPath;
    std::string frameFile;
    double screenshotAt = 1;
    double quitAfter = 0;  // 0: run until the window is closed
    bool stats = false;
    std::optional<int32_t> seed;

    bool screenshot() const { return !screenshotPath.empty(); }

    // Sets the options named in `args` (without the program name), keeping the others; false
    // with `error` set for an unknown option or a bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error);
    bool Parse(int argc, char** argv, std::string& error);
};

}  // namespace engine
