#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

// A few threads that share out independent pieces of work and return when all are done, so
// that work of one frame (filtering the pictures of cards in motion) takes less of the frame.
// Run blocks its caller, which works along; with no threads everything runs on the caller.
// The tasks must not touch anything another task writes.
class WorkerPool {
public:
    // At most this many threads besides the caller: more gain little on a frame's few pieces.
    static constexpr int kMaxThreads = 3;

    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // One fewer than the machine's processors (the caller is the other), at most kMaxThreads.
    static int DefaultThreads();

    // Calls task(i) once for every i in [0, count), on the threads and the caller.
    void Run(size_t count, const std::function<void(size_t)>& task);
    int threads() const { return static_cast<int>(threads_.size()); }

private:
    void Work();
    // Takes and runs pieces of the current run until none is left.
    void TakePieces(std::unique_lock<std::mutex>& lock);

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable done_;
    const std::function<void(size_t)>* task_ = nullptr;
    size_t count_ = 0;
    size_t next_ = 0;
    size_t finished_ = 0;
    // Increases with every run, so a thread that woke late does not take part in the next.
    size_t run_ = 0;
    bool stopping_ = false;
};

}  // namespace engine
