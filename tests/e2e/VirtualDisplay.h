#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/e2e/ChildProcess.h"
#include "tests/e2e/WindowPicture.h"

struct _XDisplay;

// An X server of its own for the end-to-end test (Xvfb on a free display number it picks
// itself), a connection to it for taking pictures of windows, and xdotool for finding windows
// and moving the mouse over them.
class VirtualDisplay {
public:
    VirtualDisplay() = default;
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    ~VirtualDisplay();

    // Starts the server with a 1920 x 1080 screen; false, with `error` set, when it does not
    // come up.
    bool Start(const std::filesystem::path& log, std::string& error);
    // ":N"
    const std::string& name() const { return name_; }

    // The first window whose title matches `title`, waiting up to `seconds` for it.
    std::optional<unsigned long> FindWindow(const std::string& title, double seconds) const;
    // What the window shows now; none when the server refuses.
    std::optional<WindowPicture> Capture(unsigned long window) const;

    // Mouse input through xdotool, in the window's pixels. Each returns once the server has
    // handled it (the pointer is there, the button down or up), so that its events are on
    // their way to the game however loaded the machine is; false when xdotool fails or the
    // server does not get there within a few seconds.
    bool Click(unsigned long window, int x, int y) const;
    bool Press(unsigned long window, int x, int y) const;
    bool MoveTo(unsigned long window, int x, int y) const;
    bool Release() const;
    // Keyboard input: types `text` into the window under the pointer.
    bool Type(const std::string& text) const;

private:
    bool Xdotool(const std::vector<std::string>& args) const;
    // Wait until the server's pointer is at (x, y) of `window` / has button 1 down or up.
    bool PointerAt(unsigned long window, int x, int y) const;
    bool ButtonIs(bool down) const;

    ChildProcess server_;
    std::string name_;
    _XDisplay* connection_ = nullptr;
};
