/*
 * Shares the indices of one run between the pool's threads and the caller of Run, with the
 * counters guarded by one mutex that is released while a task runs. Run publishes the task and
 * wakes the threads; both sides then draw indices through TakePieces.
 */
#include "engine/WorkerPool.h"

#include <algorithm>

namespace engine {

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < std::clamp(threads, 0, kMaxThreads); ++i)
        threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
}

int WorkerPool::DefaultThreads() {
    const int processors = static_cast<int>(std::thread::hardware_concurrency());
    // hardware_concurrency may return 0 when the count is unknown; the clamp turns the resulting
    // -1 into no threads.
    return std::clamp(processors - 1, 0, kMaxThreads);
}

void WorkerPool::Run(size_t count, const std::function<void(size_t)>& task) {
    if (count == 0) return;
    std::unique_lock<std::mutex> lock(mutex_);
    task_ = &task;
    count_ = count;
    next_ = 0;
    finished_ = 0;
    ++run_;
    if (!threads_.empty() && count > 1) wake_.notify_all();
    TakePieces(lock);
    // Having no index left only means all are handed out: a thread may still be inside a piece,
    // using the caller's task.
    done_.wait(lock, [this] { return finished_ == count_; });
    task_ = nullptr;
}

void WorkerPool::Work() {
    std::unique_lock<std::mutex> lock(mutex_);
    size_t seen = 0;
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || (run_ != seen && next_ < count_); });
        if (stopping_) return;
        seen = run_;
        TakePieces(lock);
    }
}

void WorkerPool::TakePieces(std::unique_lock<std::mutex>& lock) {
    while (task_ && next_ < count_) {
        const size_t index = next_++;
        const std::function<void(size_t)>& task = *task_;
        lock.unlock();
        task(index);
        lock.lock();
        if (++finished_ == count_) done_.notify_all();
    }
}

}  // namespace engine
