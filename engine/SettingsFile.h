#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

// The settings store's file: a header line (the program's own), then one line per entry: type letter ('i' int,
// 'f' float, 's' text), key and value, separated by tabs. Backslash, tab, newline and carriage
// return are escaped so any text round-trips.
namespace SettingsFile {

using Value = std::variant<int, float, std::string>;
using Values = std::map<std::string, Value>;

// Larger files are not read (and the store does not write one): a settings file holds a few
// short values, and a bound keeps a wrong file from filling the memory.
constexpr size_t kMaxBytes = size_t{4} << 20;

enum class ReadStatus {
    Missing,     // no file there: nothing stored yet
    Read,        // `text` holds the file
    Unreadable,  // a file is there but could not be read (permissions, a disk error)
    NotAFile,    // a link, a FIFO, a device, a folder, a socket or a file too large to be a store
                 // of settings
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;
    std::string problem;  // why the file was not read, for the log
};

// Reads the file without blocking on a FIFO, without following a symbolic link (a link is
// refused, whatever it points at) and without reading past kMaxBytes.
ReadResult Read(const std::filesystem::path& file);

// The values a file's text holds, and one sentence about each line that could not be taken
// ("line 3: ..."), in file order: a first line other than `header` is one. Lines may end in
// CRLF; blank lines are passed over.
struct Contents {
    Values values;
    std::vector<std::string> problems;
};
Contents Parse(std::string_view text, std::string_view header);

std::string Format(const Values& values, std::string_view header);

// What a value is, for log lines: "a whole number", "a number", "text".
const char* TypeName(const Value& value);

// Writes `text` to a temporary file of its own beside `file`, flushes it to the disk and renames
// it over `file`, so readers see either the old or the new content, never a mixture, however
// many writers there are. With `keepAside`, the file there before is first renamed to it. False,
// with the reason in `error`, when the file could not be written.
bool Replace(const std::filesystem::path& file, std::string_view text,
             const std::filesystem::path* keepAside, std::string& error);

}  // namespace SettingsFile

}  // namespace engine
