#pragma once

#include <string>

namespace engine {

// The application's settings as the game sets them: plain data that the window backend reads
// when it starts and once per frame (frame pacing, screen sleep, background running).
class Application {
public:
    // Values of sleepTimeout besides a number of seconds.
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    // targetFrameRate: the platform's own pace.
    static constexpr int kPlatformFrameRate = -1;

    // Keep running frames while the window is in the background.
    bool runInBackground = false;
    int sleepTimeout = kSystemSetting;
    int targetFrameRate = kPlatformFrameRate;
    // One pointer only: the event system follows a single finger.
    bool multiTouchEnabled = false;
    // Build settings shown to the player (the splash notice), given by the program at start.
    std::string productName;
    std::string companyName;

    // The settings of the running process.
    static Application& Instance();
    // Back to the defaults above (tests).
    static void Reset();
};

}  // namespace engine
