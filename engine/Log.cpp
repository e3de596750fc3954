/*
 * Passes each log line to the registered sinks, or to standard error when there are none and the
 * console is enabled. The three level functions all go through Write, which works on the list
 * behind Sinks(). LogCapture is one such sink: it registers itself when built, gathers lines, and
 * unregisters when destroyed.
 */
#include "engine/Log.h"

#include <cstdio>
#include <utility>

namespace engine {

namespace {
struct SinkEntry {
    int id;
    Log::Sink sink;
};
std::vector<SinkEntry>& Sinks() {
    static std::vector<SinkEntry> sinks;
    return sinks;
}
int nextSinkId = 1;
bool consoleEnabled = true;

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }
void Log::Exception(std::string_view line) { Write(LogLevel::Exception, line); }

void Log::Write(LogLevel level, std::string_view line) {
    const std::string text(line);
    if (Sinks().empty()) {
        if (consoleEnabled) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        return;
    }
    // A sink may add or remove sinks; iterate over a copy.
    const auto sinks = Sinks();
    // A sink removed by an earlier one during this loop still gets the current line, and one added
    // during it misses that line.
    for (const auto& entry : sinks) entry.sink(level, text);
}

int Log::AddSink(Sink sink) {
    // The counter only goes up, so removing the same id twice does not hit a sink added later.
    const int id = nextSinkId++;
    Sinks().push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& sinks = Sinks();
    std::erase_if(sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) { consoleEnabled = enabled; }

// The sink holds this object's address, which a copy would not share. lines_ is declared before
// sinkId_ and so exists before the first line can arrive.
LogCapture::LogCapture()
    : sinkId_(Log::AddSink([this](LogLevel level, const std::string& text) {
          lines_.push_back({level, text});
      })) {}

LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : lines_)
        if (line.level == level) out.push_back(line.text);
    return out;
}

bool LogCapture::Contains(std::string_view piece) const { return Count(piece) > 0; }

int LogCapture::Count(std::string_view piece) const {
    int n = 0;
    for (const auto& line : lines_)
        if (line.text.find(piece) != std::string::npos) ++n;
    return n;
}

}  // namespace engine
