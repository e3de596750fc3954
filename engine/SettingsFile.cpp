/*
 * Turns typed key and value settings into tab-separated text and back, and moves that text to and
 * from the disk. On loading, Read returns the raw text with a status, and Parse cuts it into lines
 * that ParseEntry judges one by one, so a damaged line adds a problem sentence and leaves the
 * other entries usable. On saving, Format builds the text and Replace puts it in place through a
 * temporary file. Escape and Unescape must stay exact inverses, and no state is kept between
 * calls.
 */
#include "engine/SettingsFile.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/LogQuote.h"

namespace engine::SettingsFile {

namespace {

// Raw values in problem sentences are cut to this many bytes.
constexpr size_t kExcerptBytes = 60;

// Leaves no raw tab or line end in the result, so ParseEntry can split on tabs and SplitLines on
// newlines without looking inside a value. The backslash is doubled as well; otherwise a text
// holding a backslash and a t would come back as a tab.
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

// Strict on purpose of round-tripping: an escape that Escape does not produce gives nullopt for
// the whole text, not a partly decoded one.
std::optional<std::string> Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // Steps onto the escape letter; the loop's own ++i then passes it. A backslash at the very
        // end has no letter to read.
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

// Takes the text only when all of it is one number. from_chars ignores the locale and skips no
// leading space, a value out of range sets ec, and ptr != end catches leftovers, so "12x" and "12
// " are both refused.
template <typename Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// to_chars picks the shortest form that from_chars reads back to the same value, whatever the
// locale, so a finite float survives saving and loading unchanged.
template <typename Number>
std::string FormatNumber(Number value) {
    char buffer[64];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? ptr : buffer);
}

// Outside text for a problem sentence: quoted, and cut when long.
std::string Excerpt(std::string_view text) {
    if (text.size() <= kExcerptBytes) return LogQuote(text);
    return LogQuote(text.substr(0, kExcerptBytes)) + "...";
}

// The lines of the text, each without its line end (LF or CRLF).
std::vector<std::string_view> SplitLines(std::string_view text) {
    // Views into `text`, not copies: the caller's text must outlive them.
    std::vector<std::string_view> lines;
    size_t start = 0;
    // A final newline closes the last line and opens no empty one: "a\nb\n" gives two lines,
    // "a\n\nb" gives three.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A raw carriage return is never part of an entry: the writer escapes it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// One entry line: the key and value, or why it cannot be taken.
struct Entry {
    std::string key;
    std::optional<Value> value;
    // The tail of a sentence: Parse puts "line N" in front, hence the leading space or colon in
    // these texts.
    std::string problem;
};

Entry ParseEntry(std::string_view line) {
    // For "i\tvolume\t7" the tabs are at 1 and 8, so the key is the 6 characters from index 2 and
    // the raw value is "7".
    const size_t firstTab = line.find('\t');
    const size_t secondTab =
        firstTab == std::string_view::npos ? firstTab : line.find('\t', firstTab + 1);
    // A tab at index 1 proves a type field of exactly one character, which keeps substr(2) and
    // line[0] below within bounds; an empty line is turned away here too.
    if (firstTab != 1 || secondTab == std::string_view::npos)
        return {{}, {}, " is not an entry (a type letter, a key and a value separated by tabs)"};
    std::optional<std::string> key = Unescape(line.substr(2, secondTab - 2));
    if (!key) return {{}, {}, " has a key with a damaged escape"};
    const std::string_view raw = line.substr(secondTab + 1);
    const auto refused = [&](const std::string& why) {
        return Entry{*key, {}, ": refused " + LogQuote(*key) + ": " + why};
    };
    switch (line[0]) {
        case 'i':
            if (auto n = ParseNumber<int>(raw)) return {*key, Value{*n}, {}};
            return refused(Excerpt(raw) + " is not a whole number in range");
        case 'f':
            // from_chars also accepts "inf" and "nan"; isfinite turns them away.
            if (auto f = ParseNumber<float>(raw); f && std::isfinite(*f))
                return {*key, Value{*f}, {}};
            return refused(Excerpt(raw) + " is not a finite number in range");
        case 's':
            if (auto s = Unescape(raw)) return {*key, Value{std::move(*s)}, {}};
            return refused("the text " + Excerpt(raw) + " has a damaged escape");
        default:
            return refused("unknown type " + LogQuote(line.substr(0, 1)));
    }
}

// Describes errno as it is at the moment of the call, so no call that may change errno should come
// between the failure and this one.
std::string ErrnoText() {
    return std::strerror(errno);
}

const char* FileKind(mode_t mode) {
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

std::string TooLarge() {
    return "it is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
}

// write may take fewer bytes than offered, so the view is shortened by what was taken and the rest
// offered again. On false, errno still holds the reason.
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

// Makes renames in the folder durable.
void SyncFolder(const std::filesystem::path& file) {
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already succeeded by now, so a failure here is not reported.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace

ReadResult Read(const std::filesystem::path& file) {
    ReadResult result;
    // Non-blocking, so that a FIFO opens at once (and is then refused) instead of waiting for
    // a writer.
    // Not through a link: what it points at may be any file of the player's, and would be read
    // (and quoted in the log as damaged lines) as if it were ours.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so no settings file can be
        // there either. `result` still has its default status, Missing.
        if (errno == ENOENT || errno == ENOTDIR) return result;
        // Saved before lstat, which may overwrite errno.
        const std::string why = ErrnoText();
        // A link (ELOOP) or a socket (ENXIO) cannot be opened: said for what it is, like a FIFO.
        struct stat info {};
        if (::lstat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
            result.status = ReadStatus::NotAFile;
            result.problem = std::string("it is ") + FileKind(info.st_mode);
            return result;
        }
        result.status = ReadStatus::Unreadable;
        result.problem = why;
        return result;
    }
    struct stat info {};
    // Asks the open descriptor, not the path, so the answer concerns the very file that is read
    // below even if the path has been replaced since.
    if (::fstat(fd, &info) != 0) {
        result.status = ReadStatus::Unreadable;
        result.problem = ErrnoText();
    } else if (!S_ISREG(info.st_mode)) {
        result.status = ReadStatus::NotAFile;
        result.problem = std::string("it is ") + FileKind(info.st_mode);
    } else if (static_cast<unsigned long long>(info.st_size) > kMaxBytes) {
        result.status = ReadStatus::NotAFile;
        result.problem = TooLarge();
    } else {
        result.status = ReadStatus::Read;
        char buffer[65536];
        while (true) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                // Replaces the whole result, so text read before the error is dropped and never
                // passed on as a complete file.
                result = {ReadStatus::Unreadable, {}, ErrnoText()};
                break;
            }
            if (got == 0) break;
            result.text.append(buffer, static_cast<size_t>(got));
            // At most one buffer beyond the limit is held before the text is dropped.
            if (result.text.size() > kMaxBytes) {  // grown since fstat
                result = {ReadStatus::NotAFile, {}, TooLarge()};
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

Contents Parse(std::string_view text, std::string_view header) {
    Contents contents;
    if (text.empty()) {
        contents.problems.push_back("the file is empty");
        return contents;
    }
    const auto lines = SplitLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string where = "line " + std::to_string(i + 1);
        // Lines come without their line end, so `header` must be given without one too.
        if (i == 0 && lines[0] == header) continue;
        Entry entry = ParseEntry(lines[i]);
        if (i == 0) {
            // Another header, or none: the entries that follow may still be good, and the
            // first line itself may be one of them.
            contents.problems.push_back(where + " is not the header " + LogQuote(header));
            // The line's own problem is left out, as the header sentence already covers it. If it
            // is a valid entry, it goes on to be stored like the others.
            if (!entry.value) continue;
        } else if (lines[i].empty()) {
            continue;
        }
        // A key that occurs twice keeps the value of the later line.
        if (entry.value)
            contents.values[entry.key] = std::move(*entry.value);
        else
            contents.problems.push_back(where + entry.problem);
    }
    return contents;
}

// The map is ordered by key, so equal values give identical text. `header` must hold no newline,
// because Parse compares it with the first line alone.
std::string Format(const Values& values, std::string_view header) {
    std::string text(header);
    text += '\n';
    for (const auto& [key, value] : values) {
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
    return text;
}

const char* TypeName(const Value& value) {
    if (std::holds_alternative<int>(value)) return "a whole number";
    if (std::holds_alternative<float>(value)) return "a number";
    return "text";
}

// From the write onwards each step runs only while `error` is empty, so the first failure is the
// one reported and the temporary file is then removed. `error` must therefore be empty on entry.
bool Replace(const std::filesystem::path& file, std::string_view text,
             const std::filesystem::path* keepAside, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create folder: " + ec.message();
        return false;
    }
    // In the target's own folder, because rename cannot cross file systems. mkostemp overwrites
    // the six X in place with a unique ending, so writers at the same time get different files.
    std::string temp = file.string() + ".tmp-XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create " + LogQuote(temp) + ": " + ErrnoText();
        return false;
    }
    // Flushed before the rename; otherwise a crash could leave the final name on content that
    // never reached the disk.
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    if (!written) error = "cannot write " + LogQuote(temp) + ": " + ErrnoText();
    // Closes after a failed write as well, but then keeps the earlier reason.
    if (::close(fd) != 0 && written) error = "cannot close " + LogQuote(temp) + ": " + ErrnoText();
    // ENOENT only means that there was no old file to keep, as on a first save.
    if (error.empty() && keepAside && ::rename(file.c_str(), keepAside->c_str()) != 0 &&
        errno != ENOENT)
        error = "cannot keep the old file aside as " + LogQuote(keepAside->string()) + ": " +
                ErrnoText();
    if (error.empty() && ::rename(temp.c_str(), file.c_str()) != 0)
        error = "cannot rename " + LogQuote(temp) + ": " + ErrnoText();
    if (!error.empty()) {
        ::unlink(temp.c_str());
        return false;
    }
    // Comes after the renames, since it is their folder entries that it flushes.
    SyncFolder(file);
    return true;
}

}  // namespace engine::SettingsFile
