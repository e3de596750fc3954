/*
 * Checks web addresses and folder paths, records those that pass, and hands them to xdg-open only
 * while the system browser is switched on. With it off, an accepted address is just recorded and
 * the call reports success. The record, the switch and the list of running launchers share one
 * state object, made on first use.
 */
#include "engine/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

extern char** environ;

namespace engine {

namespace {

struct OpenerState {
    std::vector<std::string> opened;
    std::vector<pid_t> launched;  // browser launchers not yet reaped
    bool systemBrowser = false;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    return std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
        // The cast matters: tolower is undefined for negative values, which a plain char above
        // 0x7f may have.
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    });
}

// Launchers exit quickly once the browser runs; collect them so they leave no zombies.
void ReapFinishedLaunchers() {
    auto& launched = State().launched;
    // waitpid gives 0 while the launcher still runs, so that one stays. Its pid (now collected) or
    // -1 (nothing to wait for) removes the entry.
    std::erase_if(launched, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

bool UrlOpener::IsOpenable(const std::string& url) {
    const bool http =
        StartsWithIgnoringCase(url, "http://") || StartsWithIgnoringCase(url, "https://");
    if (!http) return false;
    const size_t schemeLength = url.find("//") + 2;
    if (url.size() == schemeLength) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses spaces, control characters and DEL; bytes from 0x80 up pass, as UTF-8 needs.
        return u <= 0x20 || u == 0x7f;
    });
}

bool UrlOpener::OpenURL(const std::string& url) {
    if (!IsOpenable(url)) {
        Log::Error(
            "UrlOpener: refused to open an address that is not a plain http or https address");
        return false;
    }
    // Recorded before the launch, so an address stays listed even when xdg-open cannot be started.
    State().opened.push_back(url);
    return !State().systemBrowser || Launch(url);
}

bool UrlOpener::OpenFolder(const std::string& path) {
    std::error_code error;
    const bool plain = !path.empty() && path.front() == '/' &&
                       std::none_of(path.begin(), path.end(), [](char c) {
                           const auto u = static_cast<unsigned char>(c);
                           return u < 0x20 || u == 0x7f;
                       });
    // The error argument makes a failed lookup count as "not a directory" instead of throwing.
    if (!plain || !std::filesystem::is_directory(path, error)) {
        Log::Error("UrlOpener: refused to open a folder that is not an existing absolute path");
        return false;
    }
    const std::string url = "file://" + path;
    State().opened.push_back(url);
    return !State().systemBrowser || Launch(url);
}

bool UrlOpener::Launch(const std::string& url) {
    ReapFinishedLaunchers();
    // No shell: the address is one argument of xdg-open, whatever characters it holds.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error number is the return value, not errno. Success means only that the launcher
    // started, not that a browser opened.
    const int status = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (status != 0) {
        Log::Error(std::string("UrlOpener: could not start xdg-open: ") + std::strerror(status));
        return false;
    }
    State().launched.push_back(pid);
    return true;
}

const std::vector<std::string>& UrlOpener::Opened() {
    return State().opened;
}
void UrlOpener::ClearOpened() {
    State().opened.clear();
}
void UrlOpener::UseSystemBrowser(bool enabled) {
    State().systemBrowser = enabled;
}

}  // namespace engine
