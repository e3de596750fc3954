/*
 * Runs a private Xvfb server and plays the user on it. Start must succeed first: it launches the
 * server, learns the display number through a pipe and opens an Xlib connection, and the other
 * calls depend on that name or connection. Input goes out through xdotool processes, while the
 * Xlib connection reads the result back. A mouse action therefore counts as done when the server
 * reports the expected pointer position or button state, not when xdotool exits. Pictures come
 * over the same connection, with pixels converted to 0-255 channels.
 */
#include "tests/e2e/VirtualDisplay.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace {

// Limits the wait for one byte of the display number, not for the whole start.
constexpr int kStartSeconds = 10;
constexpr auto kInputTimeout = std::chrono::seconds(10);

// Where the server's pointer is, in `window`'s pixels, and which buttons are down.
struct Pointer {
    int x = 0;
    int y = 0;
    unsigned int buttons = 0;
};

// Xlib fills in every output, so the root-relative values are received and dropped. Empty when
// XQueryPointer returns False, as it does when the pointer is on another screen than `window`.
std::optional<Pointer> QueryPointer(Display* connection, Window window) {
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    Pointer pointer;
    if (!XQueryPointer(connection, window, &root, &child, &rootX, &rootY, &pointer.x, &pointer.y,
                       &pointer.buttons))
        return std::nullopt;
    return pointer;
}

// Polls `reached` until it holds or the input timeout passes.
template <typename Check>
bool Within(const Check& reached) {
    // The check comes before the clock, so a state already reached returns at once, and a state
    // reached during the last sleep still counts.
    const auto deadline = std::chrono::steady_clock::now() + kInputTimeout;
    while (!reached()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Xvfb writes the display number it took, then a newline, to the descriptor it was given.
std::optional<std::string> ReadDisplayNumber(int fd) {
    std::string number;
    pollfd wait{fd, POLLIN, 0};
    // A wait without news for ten seconds ends the loop. If the writer goes away, poll reports the
    // hang-up and read returns 0, which ends it early.
    while (poll(&wait, 1, kStartSeconds * 1000) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1) break;
        // A newline with no digits before it is treated as no display at all.
        if (c == '\n') return number.empty() ? std::nullopt : std::optional(number);
        number.push_back(c);
    }
    return std::nullopt;
}

// Counts the zero bits below the mask: 0xFF00 gives 8. The test for a zero mask keeps the loop
// from running forever.
int ChannelShift(unsigned long mask) {
    int shift = 0;
    while (mask && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

// Scales a channel of whatever width the mask has to 0-255. With mask 0xF800 the shift is 11 and
// the top value 31, so a stored 16 becomes 16 * 255 / 31 = 131. An empty mask gives 0 instead of a
// division by zero.
int Channel(unsigned long pixel, unsigned long mask) {
    const unsigned long value = (pixel & mask) >> ChannelShift(mask);
    const unsigned long top = mask >> ChannelShift(mask);
    return top ? static_cast<int>(value * 255 / top) : 0;
}

}  // namespace

VirtualDisplay::~VirtualDisplay() {
    // The connection closes while the server still runs: XCloseDisplay talks to the server, and
    // Xlib ends the whole process when a connection breaks under it.
    if (connection_) XCloseDisplay(connection_);
    server_.Stop();
}

bool VirtualDisplay::Start(const std::filesystem::path& log, std::string& error) {
    int channel[2];
    if (pipe(channel) != 0) {
        error = "no pipe for Xvfb's display number";
        return false;
    }
    // Xvfb gets the number of the pipe's write end as an argument, so that descriptor has to stay
    // open in the child.
    const bool started = server_.Start({"Xvfb", "-displayfd", std::to_string(channel[1]), "-screen",
                                        "0", "1920x1080x24", "-nolisten", "tcp"},
                                       {}, log);
    // Our copy of the write end must go before the read: while it is open, the pipe would not
    // report an end if Xvfb exited without writing.
    close(channel[1]);
    // A server that failed to start is not waited for.
    const std::optional<std::string> number =
        started ? ReadDisplayNumber(channel[0]) : std::nullopt;
    close(channel[0]);
    if (!number) {
        error = "Xvfb did not report a display (see " + log.string() + ")";
        return false;
    }
    name_ = ":" + *number;
    connection_ = XOpenDisplay(name_.c_str());
    if (!connection_) {
        error = "cannot connect to the virtual display " + name_;
        return false;
    }
    return true;
}

std::optional<unsigned long> VirtualDisplay::FindWindow(const std::string& title,
                                                        double seconds) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The search runs at least once, even with `seconds` at 0.
    do {
        if (const auto found =
                ChildProcess::Run({"xdotool", "search", "--name", title}, {{"DISPLAY", name_}})) {
            std::istringstream lines(*found);
            unsigned long window = 0;
            // Output with no number in it counts as not found yet, and the search goes on.
            if (lines >> window) return window;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::optional<WindowPicture> VirtualDisplay::Capture(unsigned long window) const {
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(connection_, window, &attributes)) return std::nullopt;
    XImage* image = XGetImage(connection_, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (!image) return std::nullopt;
    WindowPicture picture;
    picture.width = attributes.width;
    picture.height = attributes.height;
    picture.pixels.reserve(static_cast<size_t>(picture.width) *
                           static_cast<size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // The masks come from the image itself, so the server's channel order need not be
            // known here.
            picture.pixels.push_back({Channel(pixel, image->red_mask),
                                      Channel(pixel, image->green_mask),
                                      Channel(pixel, image->blue_mask)});
        }
    XDestroyImage(image);
    return picture;
}

bool VirtualDisplay::Xdotool(const std::vector<std::string>& args) const {
    std::vector<std::string> command = {"xdotool"};
    command.insert(command.end(), args.begin(), args.end());
    // DISPLAY is passed to this one command, so xdotool acts on the virtual display and not on the
    // desktop of whoever runs the test.
    return ChildProcess::Run(command, {{"DISPLAY", name_}}).has_value();
}

bool VirtualDisplay::PointerAt(unsigned long window, int x, int y) const {
    return Within([&] {
        const std::optional<Pointer> pointer = QueryPointer(connection_, window);
        return pointer && pointer->x == x && pointer->y == y;
    });
}

bool VirtualDisplay::ButtonIs(bool down) const {
    return Within([&] {
        // Button state belongs to the pointer and not to a window, so the root window serves for
        // the query.
        const std::optional<Pointer> pointer =
            QueryPointer(connection_, DefaultRootWindow(connection_));
        return pointer && ((pointer->buttons & Button1Mask) != 0) == down;
    });
}

bool VirtualDisplay::Click(unsigned long window, int x, int y) const {
    return Press(window, x, y) && Release();
}

bool VirtualDisplay::Press(unsigned long window, int x, int y) const {
    // The steps stop at the first failure: the button goes down after the pointer is confirmed in
    // place.
    return MoveTo(window, x, y) && Xdotool({"mousedown", "1"}) && ButtonIs(true);
}

bool VirtualDisplay::MoveTo(unsigned long window, int x, int y) const {
    return Xdotool({"mousemove", "--window", std::to_string(window), std::to_string(x),
                    std::to_string(y)}) &&
           PointerAt(window, x, y);
}

bool VirtualDisplay::Release() const {
    return Xdotool({"mouseup", "1"}) && ButtonIs(false);
}

bool VirtualDisplay::Type(const std::string& text) const {
    // The "--" ends the options, so text starting with a dash is typed too. Keys are 30 ms apart,
    // and unlike the mouse calls nothing is read back from the server afterwards.
    return Xdotool({"type", "--delay", "30", "--", text});
}
