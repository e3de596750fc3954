#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace engine {

// The running game's progress for what drives it from outside (the window test): after every
// frame one line, "frame N time T", the frames drawn so far and the scene's game time, written
// over the file's only line. A reader waits for frames or game time instead of the wall clock,
// which a busy machine stretches.
class FrameFile {
public:
    struct Progress {
        uint64_t frame = 0;
        double time = 0;
    };

    // Logs an error (and writes nothing) when the file cannot be made.
    explicit FrameFile(const std::filesystem::path& file);
    ~FrameFile();
    FrameFile(const FrameFile&) = delete;
    FrameFile& operator=(const FrameFile&) = delete;

    void Write(Progress progress);

    // The last progress written; none while the file is missing or being written.
    static std::optional<Progress> Read(const std::filesystem::path& file);

private:
    int fd_ = -1;
};

}  // namespace engine
