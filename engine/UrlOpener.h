#pragma once

#include <string>
#include <vector>

namespace engine {

// Opens an address in the device's browser. Every address handed over is recorded (tests read
// the record); only when the system browser is switched on (the windowed game does) is it also
// passed to xdg-open. Only http and https addresses without spaces or control characters are
// accepted, so a reply from a server cannot make the game run anything else.
class UrlOpener {
public:
    // False, with a log line, when the address is refused.
    static bool OpenURL(const std::string& url);
    static bool IsOpenable(const std::string& url);
    // Shows a folder of this machine in the file manager, as the address "file://<path>" (so
    // recorded too). Only an absolute path of an existing folder, without control characters,
    // is accepted.
    static bool OpenFolder(const std::string& path);

    static const std::vector<std::string>& Opened();
    static void ClearOpened();

    static void UseSystemBrowser(bool enabled);

private:
    static bool Launch(const std::string& url);
};

}  // namespace engine
