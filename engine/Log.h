#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error, Exception };

// The debug log. Lines go to every sink; with no sink added they go to standard error.
// Secrets never reach it: callers pass no tokens, keys or passwords.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view line);
    static void Error(std::string_view line);
    static void Exception(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // When false, lines with no sink are dropped instead of printed (tools that print JSON).
    static void SetConsoleEnabled(bool enabled);
};

// Collects log lines while it lives; tests read them.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    // Lines of one level, or that contain a piece of text.
    std::vector<std::string> Texts(LogLevel level) const;
    bool Contains(std::string_view piece) const;
    int Count(std::string_view piece) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    int sinkId_;
};

}  // namespace engine
