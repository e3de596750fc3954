/*
 * Checks that WorkerPool::Run calls its function once for each index below the count and returns
 * only after the last call has ended. The pool is tried with and without threads of its own, and
 * one pool serves several runs in turn.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "engine/WorkerPool.h"

using engine::WorkerPool;

namespace {

TEST(WorkerPoolTest, RunsEveryPieceOnceWithAnyNumberOfThreads) {
    for (int threads : {0, 1, 3}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threads(), threads);
        // Several runs one after the other reuse the same threads.
        for (size_t count : {size_t{1}, size_t{7}, size_t{100}}) {
            // Atomic because pieces may run on several threads at once.
            std::vector<std::atomic<int>> calls(count);
            pool.Run(count, [&](size_t i) { calls[i].fetch_add(1); });
            for (size_t i = 0; i < count; ++i)
                ASSERT_EQ(calls[i].load(), 1) << threads << " threads, piece " << i << "/" << count;
        }
    }
}

TEST(WorkerPoolTest, ReturnsOnlyWhenEveryPieceIsDone) {
    WorkerPool pool(3);
    std::vector<int> results(40, 0);
    pool.Run(results.size(), [&](size_t i) {
        // Uneven pieces: the slow ones must still be finished when Run returns.
        if (i % 7 == 0) std::this_thread::yield();
        // Each piece writes only its own element, so no lock is needed.
        results[i] = static_cast<int>(i * i);
    });
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], static_cast<int>(i * i));
}

TEST(WorkerPoolTest, KeepsTheThreadCountBoundedAndWorksAloneWithoutThreads) {
    WorkerPool capped(100);
    EXPECT_EQ(capped.threads(), WorkerPool::kMaxThreads);
    EXPECT_GE(WorkerPool::DefaultThreads(), 0);
    EXPECT_LE(WorkerPool::DefaultThreads(), WorkerPool::kMaxThreads);

    WorkerPool pool(0);
    std::set<std::thread::id> ids;
    // The set has no lock, which is sound only because this pool has no threads.
    pool.Run(5, [&](size_t) { ids.insert(std::this_thread::get_id()); });
    // Without threads every piece runs on the caller.
    EXPECT_EQ(ids, std::set<std::thread::id>{std::this_thread::get_id()});
    // A count of zero must return without calling the function.
    pool.Run(0, [](size_t) { FAIL() << "no piece to run"; });
}

}  // namespace
