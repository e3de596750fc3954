#include "engine/Settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/Log.h"

namespace engine {

namespace {

// File layout: a header line, then one line per entry: type letter, key, value, separated by
// tabs. Backslash, tab, newline and carriage return are escaped so any text round-trips.
constexpr std::string_view kHeader = "gin-rummy settings 1";

std::string Escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

template <typename Number>
std::string FormatNumber(Number value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// One entry line; nullopt when it is not well formed.
template <typename Value>
std::optional<std::pair<std::string, Value>> ParseEntry(std::string_view line) {
    const size_t firstTab = line.find('\t');
    const size_t secondTab =
        firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    if (firstTab != 1 || secondTab == std::string_view::npos) return std::nullopt;
    auto key = Unescape(line.substr(2, secondTab - 2));
    const std::string_view rawValue = line.substr(secondTab + 1);
    if (!key) return std::nullopt;
    switch (line[0]) {
        case 'i':
            if (auto n = ParseNumber<int>(rawValue)) return std::pair{*key, Value{*n}};
            return std::nullopt;
        case 'f':
            if (auto f = ParseNumber<float>(rawValue)) return std::pair{*key, Value{*f}};
            return std::nullopt;
        case 's':
            if (auto s = Unescape(rawValue)) return std::pair{*key, Value{*s}};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

std::string ErrnoText() {
    return std::strerror(errno);
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// Writes `text` to a temporary file beside `file`, flushes it to the disk and renames it over
// `file`, so readers see either the old or the new content, never a mixture.
bool ReplaceFile(const std::filesystem::path& file, std::string_view text, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create folder: " + ec.message();
        return false;
    }
    const std::string temp = file.string() + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "cannot create " + temp + ": " + ErrnoText();
        return false;
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + temp + ": " + ErrnoText();
    if (::close(fd) != 0 && written) error = "cannot close " + temp + ": " + ErrnoText();
    if (!error.empty() || ::rename(temp.c_str(), file.c_str()) != 0) {
        if (error.empty()) error = "cannot rename " + temp + ": " + ErrnoText();
        ::unlink(temp.c_str());
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::unique_ptr<Settings>& RunningStore() {
    static std::unique_ptr<Settings> store;
    return store;
}

}  // namespace

std::filesystem::path Settings::DefaultFolder() {
    // Relative XDG paths are invalid by the XDG rules and are ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "gin-rummy";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::filesystem::path(home) / ".local" / "share" / "gin-rummy";
    return std::filesystem::path("gin-rummy");
}

std::filesystem::path Settings::DefaultFile() {
    return DefaultFolder() / "settings.txt";
}

Settings& Settings::Instance() {
    auto& store = RunningStore();
    if (!store) store = std::make_unique<Settings>(DefaultFile());
    return *store;
}

Settings& Settings::OpenInstance(const std::filesystem::path& file) {
    auto& store = RunningStore();
    store = std::make_unique<Settings>(file);
    return *store;
}

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    Load();
}

void Settings::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec) && !ec) return;  // first launch: nothing stored yet
    std::ifstream in(file_, std::ios::binary);
    std::stringstream content;
    if (in) content << in.rdbuf();
    const char* problem = !in || in.bad() ? "it cannot be read" : Parse(content.str());
    if (!problem) return;
    values_.clear();
    held_ = true;
    Log::Error("Settings: ignoring " + file_.string() + " because " + problem +
               "; starting with empty settings and leaving the file as it is until the next Save");
}

const char* Settings::Parse(const std::string& text) {
    const auto lines = SplitLines(text);
    if (lines.empty() || lines.front() != kHeader) return "it is not a settings file";
    for (size_t i = 1; i < lines.size(); ++i) {
        auto entry = ParseEntry<Value>(lines[i]);
        if (!entry) return "an entry is damaged";
        values_[entry->first] = std::move(entry->second);
    }
    return nullptr;
}

template <typename T>
const T* Settings::Find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : std::get_if<T>(&it->second);
}

int Settings::GetInt(const std::string& key, int defaultValue) const {
    const int* value = Find<int>(key);
    return value ? *value : defaultValue;
}

float Settings::GetFloat(const std::string& key, float defaultValue) const {
    const float* value = Find<float>(key);
    return value ? *value : defaultValue;
}

std::string Settings::GetString(const std::string& key, const std::string& defaultValue) const {
    const std::string* value = Find<std::string>(key);
    return value ? *value : defaultValue;
}

void Settings::SetInt(const std::string& key, int value) {
    values_[key] = value;
    Changed();
}

void Settings::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    Changed();
}

void Settings::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    Changed();
}

bool Settings::HasKey(const std::string& key) const {
    return values_.count(key) != 0;
}

void Settings::DeleteKey(const std::string& key) {
    if (values_.erase(key) != 0) Changed();
}

void Settings::DeleteAll() {
    values_.clear();
    Changed();
}

void Settings::Changed() {
    if (!held_) Save();
}

bool Settings::Save() {
    std::string text(kHeader);
    text += '\n';
    for (const auto& [key, value] : values_) {
        std::string stored;
        char type = 's';
        if (const int* n = std::get_if<int>(&value)) {
            type = 'i';
            stored = FormatNumber(*n);
        } else if (const float* f = std::get_if<float>(&value)) {
            type = 'f';
            stored = FormatNumber(*f);
        } else {
            stored = Escape(std::get<std::string>(value));
        }
        text += type;
        text += '\t' + Escape(key) + '\t' + stored + '\n';
    }
    std::string error;
    if (!ReplaceFile(file_, text, error)) {
        Log::Error("Settings: could not save " + file_.string() + ": " + error);
        return false;
    }
    held_ = false;
    return true;
}

}  // namespace engine
