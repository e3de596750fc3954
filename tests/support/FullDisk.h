#pragma once

#include <sys/resource.h>

#include <csignal>

// No room beyond `bytes` for this process's files while it lives (a full disk, without the
// privileges a small file system would need): writes past it fail with EFBIG, and the signal
// that would kill the process is ignored. A few kilobytes leave a store's pages and log beyond
// the limit while the game's small files (its unsent coin changes) still fit.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        rlimit full = saved_;
        full.rlim_cur = bytes;
        limited_ = ::setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~FullDisk() { Lift(); }
    // A copy would lift the limit twice.
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void Lift() {
        if (!limited_) return;
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
        limited_ = false;
    }
    bool limited() const { return limited_; }

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = nullptr;
    bool limited_ = false;
};
