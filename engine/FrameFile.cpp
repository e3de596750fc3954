#include "engine/FrameFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "engine/Log.h"
#include "engine/LogQuote.h"

namespace engine {

namespace {

// Every line has the same length, so each write covers the one before it whole.
constexpr const char* kFormat = "frame %020" PRIu64 " time %020.6f\n";

}  // namespace

FrameFile::FrameFile(const std::filesystem::path& file) {
    fd_ = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0)
        Log::Error("FrameFile: cannot write " + LogQuote(file.string()) + ": " +
                   std::strerror(errno));
}

FrameFile::~FrameFile() {
    if (fd_ >= 0) ::close(fd_);
}

void FrameFile::Write(Progress progress) {
    if (fd_ < 0) return;
    char line[96];
    const int length = std::snprintf(line, sizeof line, kFormat, progress.frame, progress.time);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof line) return;
    // A failed write only leaves the reader with the frame before; the game goes on.
    if (::pwrite(fd_, line, static_cast<size_t>(length), 0) < 0) return;
}

std::optional<FrameFile::Progress> FrameFile::Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line)) return std::nullopt;
    Progress progress;
    char end = 0;
    if (std::sscanf(line.c_str(), "frame %" SCNu64 " time %lf%c", &progress.frame,
                    &progress.time, &end) != 2)
        return std::nullopt;
    return progress;
}

}  // namespace engine
